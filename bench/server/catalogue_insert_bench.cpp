// Inserting entities the way the catalogue does (insertEntity: the row takes MAX + 1 as its key,
// through a cached, bound INSERT) beside raw prepared INSERTs of the same rows into the same
// kind of file (the engine's default rollback journal, as the catalogue keeps): 100,000 rows in
// one transaction into a fresh file, each way in turns, so that other work on the machine falls
// on both. The figures are the counters: the medians on the clock and on the processor of each
// (`library_ms`, `raw_ms`, `library_cpu_ms`, `raw_cpu_ms`) and their ratios (`x_raw` on the
// clock, goal: within 3; `x_raw_cpu`); the time column covers one of each with their files.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/support/clock_times.h"
#include "bench/support/cpu_time.h"
#include "bench/support/peak_memory.h"
#include "bench/support/scratch_database_path.h"
#include "server/database/catalogue_schema.h"
#include "server/database/database.h"
#include "server/database/entity_insert.h"
#include "server/database/transaction.h"

namespace {

constexpr int kRows = 100000;

const kt::TimeStamp& stamp() {
    static const kt::TimeStamp moment = kt::TimeStamp::now();
    return moment;
}

std::string rowName(int i) {
    return "Entity " + std::to_string(i);
}

// An empty catalogue schema in a file of its own, removed afterwards.
class ScratchCatalogue {
public:
    ScratchCatalogue() { kt::createCatalogueSchema(*kt::Database::create(file_.path())); }
    const std::filesystem::path& path() const { return file_.path(); }

private:
    vrn::bench::ScratchDatabasePath file_{"kt_insert_bench"};
};

void check(int resultCode, sqlite3* connection) {
    if (resultCode != SQLITE_OK && resultCode != SQLITE_DONE && resultCode != SQLITE_ROW) {
        throw std::runtime_error(sqlite3_errmsg(connection));
    }
}

// Each way of inserting, into a fresh catalogue of its own that the object's end closes and
// removes: insert() adds the rows in one transaction.
class LibraryInserts {
public:
    LibraryInserts() : database_(kt::Database::open(scratch_.path())) {
        entity_.contact = "bench";
        entity_.type = kt::EntityType::Activity;
        entity_.stamp = stamp();
    }

    void insert() {
        kt::Transaction operation(*database_);
        for (int i = 0; i < kRows; ++i) {
            entity_.name = rowName(i);
            kt::insertEntity(*database_, entity_);
        }
        operation.commit();
    }

private:
    ScratchCatalogue scratch_;
    std::unique_ptr<kt::Database> database_;
    kt::NewEntity entity_;
};

class RawInserts {
public:
    RawInserts() {
        check(sqlite3_open(scratch_.path().c_str(), &connection_), connection_);
        check(sqlite3_prepare_v2(
                  connection_,
                  "INSERT INTO Entity (ent_id, ent_name, ent_contact, ent_is_bundle, "
                  "ent_last_modified, ent_deleted, ent_type, ent_unique_id, ent_acl, "
                  "ent_cache_spec_count, ent_cache_bundle_count, ent_cache_decomp_count) "
                  "VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)",
                  -1, &insert_, nullptr),
              connection_);
    }
    ~RawInserts() {
        sqlite3_finalize(insert_);
        sqlite3_close(connection_);
    }
    RawInserts(const RawInserts&) = delete;
    RawInserts& operator=(const RawInserts&) = delete;

    void insert() {
        check(sqlite3_exec(connection_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), connection_);
        for (int i = 0; i < kRows; ++i) {
            const std::string name = rowName(i);
            const std::string pifId = stamp().pifId(i);
            sqlite3_bind_int(insert_, 1, i);
            sqlite3_bind_text(insert_, 2, name.data(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert_, 3, "bench", 5, SQLITE_STATIC);
            sqlite3_bind_int(insert_, 4, 0);
            sqlite3_bind_text(insert_, 5, stamp().lastModified().c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert_, 6, 1);
            sqlite3_bind_text(insert_, 7, pifId.data(), int(pifId.size()), SQLITE_TRANSIENT);
            sqlite3_bind_null(insert_, 8);
            sqlite3_bind_int(insert_, 9, 0);
            sqlite3_bind_int(insert_, 10, 0);
            sqlite3_bind_int(insert_, 11, 0);
            check(sqlite3_step(insert_), connection_);
            sqlite3_reset(insert_);
        }
        check(sqlite3_exec(connection_, "COMMIT", nullptr, nullptr, nullptr), connection_);
    }

private:
    ScratchCatalogue scratch_;
    sqlite3* connection_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

// Times the inserts of a fresh catalogue on the clock and on the processor.
template <class Inserts>
void timeInserts(vrn::bench::ClockTimes& clock, vrn::bench::CpuTimes& processor) {
    Inserts inserts;
    clock.Time([&] { processor.Add(vrn::bench::CpuSecondsOf([&] { inserts.insert(); })); });
}

void InsertThroughTheLibraryBesideRawInserts(benchmark::State& state) {
    vrn::bench::ClockTimes libraryClock;
    vrn::bench::ClockTimes rawClock;
    vrn::bench::CpuTimes libraryProcessor;
    vrn::bench::CpuTimes rawProcessor;
    bool libraryFirst = true;
    for (auto _ : state) {
        // Each goes first in every other turn: neither always finds the machine as the other
        // left it.
        if (libraryFirst) {
            timeInserts<LibraryInserts>(libraryClock, libraryProcessor);
        }
        timeInserts<RawInserts>(rawClock, rawProcessor);
        if (!libraryFirst) {
            timeInserts<LibraryInserts>(libraryClock, libraryProcessor);
        }
        libraryFirst = !libraryFirst;
    }
    state.counters["library_ms"] = libraryClock.Median() * 1e3;
    state.counters["raw_ms"] = rawClock.Median() * 1e3;
    state.counters["x_raw"] = libraryClock.Median() / rawClock.Median();
    state.counters["library_cpu_ms"] = libraryProcessor.Median() * 1e3;
    state.counters["raw_cpu_ms"] = rawProcessor.Median() * 1e3;
    state.counters["x_raw_cpu"] = libraryProcessor.Median() / rawProcessor.Median();
    state.counters["peak MB"] = vrn::bench::peakMemoryMB();
}

BENCHMARK(InsertThroughTheLibraryBesideRawInserts)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
