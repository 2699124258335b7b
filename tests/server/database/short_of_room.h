#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/catalogue/ktdb.h"
#include "server/database/db.h"
#include "server/database/errors.h"
#include "tests/server/database/catalogue_fixture.h"
#include "tests/server/database/file_alone.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/small_disk.h"

// Changes that a full disk or a limit on the size of files stops part way. The engine may leave
// the undoing of such a change to the next statement: until then the file alone is damaged, and
// only the journal beside it makes it whole. By the time the refusal reaches the host, the file
// must be whole on its own, as a copy or a move of it would be read, with no journal beside it.

namespace kt::test {

// Whether `error` is the refusal of a change to `catalogue` that ran short of room, as the
// library words it (some changes put a heading of their own before it), or `own`, a change's
// own word for any failure of some of its steps.
inline bool refusedForWantOfRoom(const Error& error, const std::filesystem::path& catalogue,
                                 const std::string& own) {
    const std::string text = error.description();
    return (!own.empty() && text == own) ||
           std::ranges::any_of(std::array{ENOSPC, EFBIG}, [&](int reason) {
               return text.ends_with("Cannot change the catalogue \"" + catalogue.string() +
                                     "\": the system could not write it (" + std::strerror(reason) +
                                     "), so the change was not made.");
           });
}

// Where a change runs short of room: in `folder`, `leave` leaves the catalogue at `catalogue`
// `bytes` of room to grow, its journal included, until what it returns goes; all of it within
// the checks that `within` runs.
struct Shortage {
    std::string label;
    std::filesystem::path folder;
    // Whether it stops only a change that makes its file grow (a limit on the size of files);
    // the journal, which starts anew with each change, is then never the one that runs short.
    bool growthOnly = false;
    std::function<std::shared_ptr<void>(const std::filesystem::path& catalogue,
                                        std::uintmax_t bytes)>
        leave;
    // Runs `checks` where the shortage can be made: nullopt, or why it cannot be made here.
    std::function<std::optional<std::string>(const std::function<void()>& checks)> within;
};

// One try of a change to the catalogue at `catalogue`, short of room while what `shortOfRoom`
// returns lives. A refusal leaves the catalogue open, as the host has it.
using Attempt = std::function<void(const std::filesystem::path& catalogue,
                                   const std::function<std::shared_ptr<void>()>& shortOfRoom)>;
// What is wrong with the catalogue at `catalogue` after `refusal`, as the host finds it before
// its next call: empty when nothing is.
using Judge =
    std::function<std::string(const std::filesystem::path& catalogue, const Error& refusal)>;

// Few pages in memory, as for a large catalogue: a change then moves changed pages into the file
// before its commit, after saving their old content in its journal.
inline constexpr std::string_view kFewPagesInMemory = "PRAGMA cache_size = 1";
inline constexpr std::uintmax_t kDiskBytes = 4 * 1024 * 1024;
inline constexpr std::uintmax_t kPage = 4096;

// A published change: the catalogue opened by the host, then `change` short of room.
inline Attempt publishedChange(const std::function<void()>& change) {
    return [change](const std::filesystem::path& catalogue,
                    const std::function<std::shared_ptr<void>()>& shortOfRoom) {
        KTDB().OpenDB(catalogue.string());
        global_db().database().execute(kFewPagesInMemory);
        const auto shortTime = shortOfRoom();
        change();
    };
}

// The catalogue is as `pristine` was, whole on its own with no journal beside it, and the refusal
// says why (or as `own`, the change's own word).
inline Judge asItWas(const std::filesystem::path& pristine, const std::string& own = "") {
    return [before = readAlone(pristine), own](const std::filesystem::path& catalogue,
                                               const Error& refusal) {
        std::string wrong;
        if (!refusedForWantOfRoom(refusal, catalogue, own)) {
            wrong += " refused as \"" + refusal.description() + "\";";
        }
        if (std::filesystem::exists(journalOf(catalogue))) {
            wrong += " a journal stands beside it;";
        }
        if (const std::string after = readAlone(catalogue); after != before) {
            wrong += " read alone, it differs from before (its check: " +
                     after.substr(0, after.find('\n')) + ");";
        }
        return wrong;
    };
}

class ShortOfRoom : public CatalogueFixture {
protected:
    // Runs `checks` with each shortage that can be made here: a full disk of kDiskBytes, in a
    // child process that mounts it where no other process sees it, and a limit on the size of
    // the process's files. Where one cannot be made, the test skips at the end saying why; what
    // ran still counts.
    void eachShortage(const std::function<void(const Shortage&)>& checks) {
        std::string missing;
        for (const Shortage& shortage : shortages()) {
            SCOPED_TRACE(shortage.label);
            if (const auto why = shortage.within([&] { checks(shortage); })) {
                missing += "Nothing was tried with " + shortage.label + ": " + *why + ". ";
            }
        }
        if (!missing.empty()) {
            GTEST_SKIP() << missing;
        }
    }

    // Tries `attempt` once on the catalogue `pristine`, copied anew into the shortage's folder,
    // with `room`. Nothing when it went through; else what `judge` finds wrong after the
    // refusal, empty when nothing is.
    std::optional<std::string> tryWithRoom(const Shortage& shortage,
                                           const std::filesystem::path& pristine,
                                           std::uintmax_t room, const Attempt& attempt,
                                           const Judge& judge) {
        const std::filesystem::path catalogue = shortage.folder / "catalogue.db";
        std::filesystem::copy_file(pristine, catalogue,
                                   std::filesystem::copy_options::overwrite_existing);
        std::optional<Error> refusal;
        try {
            attempt(catalogue, [&] { return shortage.leave(catalogue, room); });
        } catch (const Error& error) {
            refusal = error;
        }
        std::optional<std::string> wrong;
        if (refusal) {
            wrong = judge(catalogue, *refusal);
        }
        KTDB().CloseDB();
        return wrong;
    }

    // Tries `attempt` with room from none up in steps of `step` until it goes through; each
    // refusal must satisfy `judge`. Returns how many times it was refused.
    int refuseUntilThereIsRoom(const Shortage& shortage, const std::filesystem::path& pristine,
                               std::uintmax_t step, const Attempt& attempt, const Judge& judge) {
        int refusals = 0;
        for (std::uintmax_t room = 0; room <= kDiskBytes / 2; room += step) {
            const std::optional<std::string> wrong =
                tryWithRoom(shortage, pristine, room, attempt, judge);
            if (!wrong) {
                return refusals;
            }
            ++refusals;
            if (!wrong->empty()) {
                ADD_FAILURE() << "With " << room << " bytes of room:" << *wrong;
                return refusals;
            }
        }
        ADD_FAILURE() << "It never went through.";
        return refusals;
    }

private:
    // A full disk of kDiskBytes and a limit on the size of the process's files.
    std::vector<Shortage> shortages() {
        const auto onDisk = [this](const std::function<void()>& checks) {
            return disk_.check(checks);
        };
        const auto inThisProcess =
            [](const std::function<void()>& checks) -> std::optional<std::string> {
            if (!vrn::testing::FileSizeLimit(kDiskBytes).inForce()) {
                return "the system refuses one here";
            }
            checks();
            return std::nullopt;
        };
        return {
            {"a full disk", disk_.folder(), false,
             [this](const std::filesystem::path&, std::uintmax_t bytes) -> std::shared_ptr<void> {
                 if (!disk_.leaveRoom(bytes)) {
                     ADD_FAILURE() << "the disk has not " << bytes << " bytes free";
                 }
                 return std::shared_ptr<void>(nullptr, [this](void*) { disk_.freeRoom(); });
             },
             onDisk},
            {"a file-size limit", directory_.path(), true,
             [](const std::filesystem::path& catalogue, std::uintmax_t bytes) {
                 return std::make_shared<vrn::testing::FileSizeLimit>(
                     std::filesystem::file_size(catalogue) + bytes);
             },
             inThisProcess},
        };
    }

    vrn::testing::SmallDisk disk_{kDiskBytes};
};

}  // namespace kt::test
