#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kt::test {

// The journal the engine keeps beside a catalogue while it changes it.
inline std::filesystem::path journalOf(const std::filesystem::path& catalogue) {
    return catalogue.string() + "-journal";
}

namespace alone {

struct Closer {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};
struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// Every row `sql` reads on `connection`, a line each, columns joined by "|"; the engine's
// message where it cannot read them.
inline std::string rowsOf(sqlite3* connection, const std::string& sql) {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &prepared, nullptr) != SQLITE_OK) {
        return sqlite3_errmsg(connection);
    }
    const std::unique_ptr<sqlite3_stmt, Finalizer> statement(prepared);
    std::string rows;
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(prepared)) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(prepared); ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prepared, i));
            rows += (i ? "|" : "") + std::string(text ? text : "NULL");
        }
        rows += "\n";
    }
    return code == SQLITE_DONE ? rows : rows + sqlite3_errmsg(connection);
}

}  // namespace alone

// Runs `read` on `connection`, a connection to the catalogue file at `path` that reads the file
// alone, as a copy or a move of it would be read: no journal beside it is looked at, and
// nothing is written. Returns what `read` returns, or the engine's message when the file cannot
// be opened so.
template <typename Read>
std::string withFileAlone(const std::filesystem::path& path, const Read& read) {
    // The characters that a file name URI gives a meaning of its own, escaped.
    std::string uri = "file:";
    for (const char c : path.string()) {
        uri += c == '%' ? "%25" : c == '?' ? "%3f" : c == '#' ? "%23" : std::string(1, c);
    }
    sqlite3* opened = nullptr;
    const int code = sqlite3_open_v2((uri + "?immutable=1").c_str(), &opened,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    const std::unique_ptr<sqlite3, alone::Closer> connection(opened);
    return code == SQLITE_OK ? read(opened) : std::string(sqlite3_errstr(code));
}

// The rows `sql` reads from the catalogue file at `path` on its own.
inline std::string queryAlone(const std::filesystem::path& path, const std::string& sql) {
    return withFileAlone(path, [&](sqlite3* connection) { return alone::rowsOf(connection, sql); });
}

// What the catalogue file at `path` holds on its own: the engine's integrity check, then every
// row of every table.
inline std::string readAlone(const std::filesystem::path& path) {
    return withFileAlone(path, [](sqlite3* connection) {
        std::string content = alone::rowsOf(connection, "PRAGMA integrity_check");
        const std::string tables = alone::rowsOf(
            connection, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name");
        for (std::size_t start = 0, end = 0; (end = tables.find('\n', start)) != std::string::npos;
             start = end + 1) {
            const std::string table = tables.substr(start, end - start);
            content += table + ":\n" + alone::rowsOf(connection, "SELECT * FROM \"" + table + "\"");
        }
        return content;
    });
}

}  // namespace kt::test
