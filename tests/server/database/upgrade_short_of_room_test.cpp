#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>

#include "server/catalogue/ktdb.h"
#include "server/database/database.h"
#include "server/database/errors.h"
#include "server/database/upgrade_driver.h"
#include "server/database/upgrade_log.h"
#include "tests/server/database/file_alone.h"
#include "tests/server/database/legacy_catalogues.h"
#include "tests/server/database/short_of_room.h"

// The upgrade of an old catalogue that runs short of room.

namespace kt {
namespace {

namespace fs = std::filesystem;
using test::Attempt;
using test::journalOf;
using test::Judge;
using test::kFewPagesInMemory;
using test::kPage;
using test::readAlone;
using test::Shortage;
using test::ShortOfRoom;

// An old catalogue of about 0.8 MB: its upgrade rewrites more pages than the engine keeps in
// memory.
void writeLargeOldCatalogue(const fs::path& path) {
    test::writeOldestCatalogueWithContent(path);
    test::runSql(
        path,
        "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 10100) "
        "INSERT INTO Activity SELECT i, 'Activity ' || i, 'someone', 0, "
        "'01-02-1999 10:00:00', 0, 0, 'P' || i, 0 FROM n;"
        "INSERT INTO Specialisation SELECT acti_id, 3, acti_id, 0 FROM Activity "
        "WHERE acti_id >= 100");
}

// What a catalogue holds read alone, its time stamps and the stamps in its generated unique IDs
// masked, so that catalogues written at different moments compare.
std::string stampsMasked(const std::string& content) {
    static const std::regex stamp(R"(\d\d-\d\d-\d{4} \d\d:\d\d:\d\d)");
    static const std::regex idStamp(R"(\d{12}(UF|RL|SL|EI))");
    return std::regex_replace(std::regex_replace(content, stamp, "<stamp>"), idStamp, "<id>$1");
}

// The upgrade's refusal when the disk fills: what the steps before the failing one did stays,
// but the file is whole on its own, with no journal beside it, so that a user who moves it to
// a larger disk opens it there and has it upgraded as if nothing had happened.
class UpgradeShortOfRoom : public ShortOfRoom {
protected:
    // `old` as the library makes it current where there is room, read alone.
    std::string upgradedWithRoom(const fs::path& old) {
        const fs::path roomy = directory_.file("upgraded with room.db");
        fs::copy_file(old, roomy, fs::copy_options::overwrite_existing);
        KTDB().OpenDB(roomy.string());
        KTDB().CloseDB();
        return stampsMasked(readAlone(roomy));
    }

    // The refusal is the upgrade's, no journal stands beside the file, and a copy of it opens
    // elsewhere; upgraded there, it holds `upgraded` (where given).
    Judge opensElsewhere(const std::optional<std::string>& upgraded) {
        return [this, upgraded](const fs::path& catalogue, const Error& refusal) {
            std::string wrong;
            if (refusal.number() != objectError(1) ||
                !refusal.description().starts_with("Upgrading the catalogue failed in ") ||
                !test::refusedForWantOfRoom(refusal, catalogue, "")) {
                wrong += " refused as \"" + refusal.description() + "\";";
            }
            if (fs::exists(journalOf(catalogue))) {
                wrong += " a journal stands beside it;";
            }
            const fs::path moved = directory_.file("moved.db");
            fs::copy_file(catalogue, moved, fs::copy_options::overwrite_existing);
            try {
                KTDB().OpenDB(moved.string());
                KTDB().CloseDB();
                if (upgraded && stampsMasked(readAlone(moved)) != *upgraded) {
                    wrong += " moved, it upgrades to other content;";
                }
            } catch (const Error& error) {
                wrong += " moved, it does not open: " + error.description() + ";";
            }
            return wrong;
        };
    }
};

// Each step of the upgrade in turn runs short, its changed pages moved into the file early.
TEST_F(UpgradeShortOfRoom, EveryStepLeavesAFileThatOpensElsewhere) {
    const fs::path old = directory_.file("old.db");
    test::writeOldestCatalogueWithContent(old);
    const Attempt upgrade = [](const fs::path& catalogue,
                               const std::function<std::shared_ptr<void>()>& shortOfRoom) {
        const auto database = Database::open(catalogue);
        database->execute(kFewPagesInMemory);
        const auto shortTime = shortOfRoom();
        bool checkOnly = false;
        std::string description;
        UpgradeCatalogue(*database, UpgradeLog::silent(), checkOnly, description);
    };
    const Judge judge = opensElsewhere(upgradedWithRoom(old));
    eachShortage([&](const Shortage& shortage) {
        EXPECT_GT(refuseUntilThereIsRoom(shortage, old, 2 * kPage, upgrade, judge), 0);
    });
}

// An old catalogue of 0.8 MB opened on a disk of 2 MB: the upgrade in OpenDB, with the pages the
// engine keeps in memory as ever.
TEST_F(UpgradeShortOfRoom, OpeningALargeOldCatalogueOnASmallDiskLeavesAFileThatOpensElsewhere) {
    constexpr std::uintmax_t kSmallDisk = 2 * 1024 * 1024;
    const fs::path old = directory_.file("old.db");
    writeLargeOldCatalogue(old);
    const Attempt open = [](const fs::path& catalogue,
                            const std::function<std::shared_ptr<void>()>& shortOfRoom) {
        const auto shortTime = shortOfRoom();
        KTDB().OpenDB(catalogue.string());
    };
    // Its upgrade takes a second: that it opens is enough here.
    const Judge judge = opensElsewhere(std::nullopt);
    eachShortage([&](const Shortage& shortage) {
        const std::optional<std::string> wrong =
            tryWithRoom(shortage, old, kSmallDisk - fs::file_size(old), open, judge);
        ASSERT_TRUE(wrong.has_value()) << "The upgrade went through.";
        EXPECT_EQ(*wrong, "");
    });
}

}  // namespace
}  // namespace kt
