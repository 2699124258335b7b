// What a search reads while a write-ahead log stands beside the catalogue's path: the log of
// the file opened, or of another file renamed over the path, whose writer is still at work or
// was killed after its commit.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "server/catalogue/ktdb.h"
#include "server/database/catalogue_refusals.h"
#include "server/database/database.h"
#include "server/database/db.h"
#include "server/entities/entities.h"
#include "tests/server/database/catalogue_fixture.h"
#include "tests/support/child_process.h"

namespace kt {
namespace {

namespace fs = std::filesystem;
using test::errorOf;

// The rows another program writes: "W 1" to "W 2530", which no catalogue of the test holds.
constexpr int kWritten = 2530;
constexpr std::string_view kWrittenRows = "ent_name LIKE 'W%'";
// The one row that only the catalogue opened holds.
constexpr std::string_view kOpenedRow = "ent_name = 'Opened'";

// SQL that adds `count` live entities, numbered i from 1, keyed `keys` + i and named by the
// expression `name` of i.
std::string entitiesAdded(int keys, int count, std::string_view name) {
    const std::string key = "(" + std::to_string(keys) + " + i)";
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(count) +
           ") INSERT INTO Entity (ent_id, ent_name, ent_contact, ent_deleted, ent_unique_id, "
           "ent_last_modified, ent_type, ent_cache_spec_count, ent_cache_decomp_count, "
           "ent_cache_bundle_count) SELECT " +
           key + ", " + std::string(name) + ", 'tester', 0, 'PIF' || " + key +
           ", '01-01-2001 00:00:00', 1, 0, 0, 0 FROM n";
}

// Another program that, once told, opens whatever file the path names in write-ahead-log mode,
// writes kWritten rows and commits them, leaving them in the log (too few pages for the engine
// to copy them into the file), and says so. It keeps the file open until told again, then closes
// it, which moves the rows into the file and takes the log away. It runs in a process of its
// own, forked when the object is made, before the test opens any catalogue.
class LogWriter {
public:
    explicit LogWriter(const fs::path& path)
        : child_([path] { return run(path); }, {.captureOutput = true, .feedInput = true}) {}

    // Writes and commits; the child's word.
    std::string commit() {
        child_.write("w");
        return child_.readLine().value_or("");
    }
    // Closes the file, the log with it, and waits for the child to end; its exit status.
    int close() {
        child_.write("c");
        return child_.wait().exitStatus;
    }
    void kill() { child_.kill(); }

private:
    static int run(const fs::path& path) {
        char told = 0;
        if (::read(STDIN_FILENO, &told, 1) != 1) {
            return 1;
        }
        sqlite3* connection = nullptr;
        const std::string sql = "PRAGMA journal_mode = WAL; BEGIN; " +
                                entitiesAdded(100000, kWritten, "'W ' || i") + "; COMMIT;";
        const bool written =
            sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) ==
                SQLITE_OK &&
            sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        const std::string word =
            (written ? std::string("committed") : sqlite3_errmsg(connection)) + "\n";
        if (::write(STDOUT_FILENO, word.data(), word.size()) != static_cast<ssize_t>(word.size()) ||
            ::read(STDIN_FILENO, &told, 1) != 1) {
            return 1;
        }
        return sqlite3_close(connection) == SQLITE_OK && written ? 0 : 1;
    }

    vrn::testing::ChildProcess child_;
};

class ForeignLogSearch : public test::CatalogueFixture {
protected:
    void SetUp() override { makeCatalogues(); }

    // The catalogue, holding kOpenedRow, and another catalogue to rename over it, anew.
    void makeCatalogues() {
        for (const fs::path& file : {catalogue_, other_, movedAside_}) {
            for (const std::string suffix : {"", "-wal", "-shm"}) {
                fs::remove(file.string() + suffix);
            }
        }
        CreateCatalogue(catalogue_);
        CreateCatalogue(other_);
        Database::open(catalogue_)->execute(entitiesAdded(90000, 1, "'Opened'"));
    }

    std::int32_t found(std::string_view condition) {
        return ktdb_.RunQuery(std::string(condition), false)->Count();
    }
    std::vector<std::string> names(std::string_view condition) {
        std::vector<std::string> names;
        std::vector<std::int32_t> ids;
        std::vector<std::int32_t> acls;
        ktdb_.RunNamesQuery(std::string(condition), names, ids, acls, false, false, false);
        return names;
    }

    // Both searches, and a read of the library's own, are refused as reading another file's
    // journal, each naming the catalogue and its deed.
    void expectRefused() {
        struct Deed {
            std::string_view refused;
            std::function<void()> run;
        };
        const Deed deeds[] = {
            {"search", [&] { found(kWrittenRows); }},
            {"search", [&] { names(kWrittenRows); }},
            {"search", [&] { found(kOpenedRow); }},
            {"read", [&] { ktdb_.GetEntitiesByName("Opened"); }},
        };
        for (const Deed& deed : deeds) {
            const Error error = errorOf(deed.run);
            EXPECT_EQ(error.number(), SQLITE_READONLY_ROLLBACK);
            EXPECT_EQ(error.description(), ForeignJournal(catalogue_, deed.refused).description());
        }
    }

    // The searches find the rows of the catalogue opened.
    void expectTheOpenedRows() {
        EXPECT_EQ(found(kOpenedRow), 1);
        EXPECT_EQ(found(kWrittenRows), 0);
        EXPECT_EQ(names(kOpenedRow), (std::vector<std::string>{"", "Opened"}));
    }

    fs::path catalogue_ = directory_.file("catalogue.db");
    fs::path other_ = directory_.file("other.db");
    fs::path movedAside_ = directory_.file("moved aside.db");
    fs::path log_ = catalogue_.string() + "-wal";
    KTDB ktdb_;
};

// Another tool may put the opened catalogue itself in write-ahead-log mode: its log is the
// catalogue's, and a search reads the rows committed there.
TEST_F(ForeignLogSearch, TheLogOfTheOpenedCatalogueIsRead) {
    LogWriter writer(catalogue_);
    ktdb_.OpenDB(catalogue_.string());
    ASSERT_EQ(writer.commit(), "committed");
    ASSERT_TRUE(fs::exists(log_));
    EXPECT_EQ(found(kWrittenRows), kWritten);
    EXPECT_EQ(names(kWrittenRows).size(), std::size_t{kWritten + 1});
    EXPECT_EQ(found(kOpenedRow), 1);
    EXPECT_EQ(writer.close(), 0);
}

// Another file renamed over the opened catalogue, whose writer keeps it open with a commit in
// its log, or was killed after that commit: no search reads the log, and none reports the other
// file's rows as the catalogue's. Once the log is gone, the searches read the opened file again.
TEST_F(ForeignLogSearch, TheLogOfAFileRenamedOverTheCatalogueIsRefusedAsTheLibrarysReadsAre) {
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "writer killed" : "writer at work");
        makeCatalogues();
        LogWriter writer(catalogue_);
        ktdb_.OpenDB(catalogue_.string());
        fs::rename(catalogue_, movedAside_);
        fs::rename(other_, catalogue_);
        ASSERT_EQ(writer.commit(), "committed");
        if (killed) {
            writer.kill();
        }
        ASSERT_TRUE(fs::exists(log_));
        expectRefused();
        if (killed) {
            // The log stays for the next program that opens the file it belongs to.
            ktdb_.CloseDB();
            EXPECT_TRUE(fs::exists(log_));
        } else {
            EXPECT_EQ(writer.close(), 0);
            ASSERT_FALSE(fs::exists(log_));
            expectTheOpenedRows();
            ktdb_.CloseDB();
        }
    }
}

}  // namespace
}  // namespace kt
