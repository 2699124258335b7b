/*
 * Builds the errors the database layer raises when a catalogue cannot be opened, used or changed.
 * Each message starts with the text from cannotDo and goes on to the cause and what to do next.
 * Predicates sort an Error by its primary engine code into a lock held elsewhere, a damaged file
 * or a failing disk. CatalogueInUse and ForeignJournal keep what their text was built from, so
 * refusing() can restate the same refusal for another deed. openRefusal uses this to turn errors
 * met while opening into open refusals.
 */
#include "server/database/catalogue_refusals.h"

#include <sqlite3.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "server/database/read_confinement.h"

namespace kt {

namespace {

// A wait this close to the whole busy wait was the whole wait: the engine's last sleep ends at
// the limit, give or take the clock.
constexpr int kWholeWaitPercent = 90;

// Tells a wait that ran out apart from a lock the engine gave up on early. With 5000 ms allowed, a
// wait of 4600 ms gives 460000 >= 450000 and the first text, while 200 ms gives the second. With
// nothing allowed, the second text is always used.
std::string describeInUse(const std::filesystem::path& path, std::string_view refused,
                          std::chrono::milliseconds waited, std::chrono::milliseconds allowed) {
    std::string text = cannotDo(refused, path);
    if (allowed.count() > 0 && waited.count() * 100 >= allowed.count() * kWholeWaitPercent) {
        return text + "another program is using it and kept it locked while the server waited " +
               describeWait(waited) +
               ". Try again once the other program is done with it, or close that program.";
    }
    return text +
           "another program is using it and holds a lock that cannot be waited for, so the "
           "server stopped after " +
           describeWait(waited) + ". Close the other program and try again.";
}

// What a refusal says was undone; a host's transaction is told that it lost every change since
// it began, each of which had been reported done.
std::string whatWasUndone(Undone undone) {
    return undone == Undone::Change ? "the change was not made"
                                    : "every change since the transaction began was undone, and "
                                      "every later call in it is refused the same way until it "
                                      "ends";
}

// What a refusal says where the undoing failed too: the file is whole only with its journal,
// which the next open rolls back.
std::string whatCouldNotBeUndone(Undone undone) {
    // The change flag picks singular wording, and decides whether the host must end its
    // transaction before reopening.
    const bool change = undone == Undone::Change;
    return std::string(change ? "the change could not be undone"
                              : "the changes since the transaction began could not be undone; "
                                "every later call in the transaction is refused the same way "
                                "until it ends") +
           ". The file is whole only with the journal beside it: " +
           (change ? "open" : "end the transaction, then open") +
           " the catalogue again where it is once the cause is gone, which undoes " +
           (change ? "the change" : "those changes") + ", before copying or moving it.";
}

}  // namespace

// For deed "open" and path a.kt this gives: Cannot open the catalogue "a.kt": , which every caller
// then completes.
std::string cannotDo(std::string_view deed, const std::filesystem::path& path) {
    return "Cannot " + std::string(deed) + " the catalogue \"" + path.string() + "\": ";
}

// primaryCode drops the extended part, so every busy variant counts.
bool lockedByAnotherProgram(const Error& error) {
    // SQLITE_LOCKED comes of a conflict inside one connection (the library shares no cache).
    return primaryCode(error.number()) == SQLITE_BUSY;
}

CatalogueInUse::CatalogueInUse(int resultCode, std::filesystem::path path, std::string_view refused,
                               std::chrono::milliseconds waited, std::chrono::milliseconds allowed)
    : DatabaseError(resultCode, describeInUse(path, refused, waited, allowed)),
      path_(std::move(path)),
      waited_(waited),
      allowed_(allowed) {}

// Keeps the result code, path and waits and changes only the deed, so a lock met during another
// step can be reported as refusing the open.
CatalogueInUse CatalogueInUse::refusing(std::string_view refused) const {
    return CatalogueInUse(number(), path_, refused, waited_, allowed_);
}

// The steady clock is not moved by changes to the wall clock, so the measured wait never runs
// backwards.
std::chrono::milliseconds waitedSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

// Under a second, the milliseconds are passed on exactly. From a second on they are rounded to the
// nearest tenth: 4649 ms gives (4649 + 50) / 100 * 100 = 4600 ms, and 4650 ms gives 4700 ms.
std::string describeWait(std::chrono::milliseconds waited) {
    constexpr std::chrono::milliseconds kSecond{1000};
    constexpr std::chrono::milliseconds kTenth{100};
    if (waited.count() < 1) {
        return "less than 0.001 seconds";
    }
    return describeTimeLimit(waited < kSecond ? waited : (waited + kTenth / 2) / kTenth * kTenth);
}

DatabaseError catalogueReplaced(const std::filesystem::path& path) {
    return DatabaseError(SQLITE_CANTOPEN,
                         cannotDo("open", path) +
                             "the file at that path was replaced, moved or deleted while it was "
                             "being opened. Try again.");
}

// Both fork refusals use SQLITE_MISUSE and name the process that opened the catalogue.
DatabaseError openedInAnotherProcess(const std::filesystem::path& path, pid_t opener) {
    return DatabaseError(SQLITE_MISUSE, cannotDo("use", path) + "it was opened by process " +
                                            std::to_string(opener) +
                                            ", of which this process is a forked copy, and an "
                                            "open catalogue does not carry over into a fork. Open "
                                            "the catalogue again in this process.");
}

DatabaseError lockedAcrossFork(const std::filesystem::path& path, pid_t opener) {
    return DatabaseError(SQLITE_MISUSE,
                         cannotDo("open", path) + "this process is a forked copy of process " +
                             std::to_string(opener) +
                             ", made while that process was in a transaction on the catalogue, and "
                             "the database engine of this process counts that transaction's lock "
                             "on the file as its own for good. Open the catalogue in a process "
                             "forked between calls, or in a new one.");
}

// Undone picks whether the text reports one change lost or a host's whole transaction lost.
CatalogueMoved::CatalogueMoved(const std::filesystem::path& path, Undone undone)
    : DatabaseError(SQLITE_READONLY_DBMOVED,
                    cannotDo("change", path) +
                        "the file at that path was replaced, moved or deleted while it was "
                        "being changed, so " +
                        whatWasUndone(undone) + ". Open the catalogue again.") {}

// The path is kept so refusing() can rebuild the text for another deed.
ForeignJournal::ForeignJournal(std::filesystem::path path, std::string_view refused)
    : DatabaseError(SQLITE_READONLY_ROLLBACK,
                    cannotDo(refused, path) +
                        "the file at that path was replaced, moved or deleted, and another "
                        "program is changing the file there now, or stopped part way through "
                        "changing it. Open the catalogue again."),
      path_(std::move(path)) {}

ForeignJournal ForeignJournal::refusing(std::string_view refused) const {
    return ForeignJournal(path_, refused);
}

// A CatalogueInUse is restated as refusing the open. A moved file or a foreign journal met while
// opening is reported as the file having been replaced. nullopt leaves every other error to the
// caller.
std::optional<DatabaseError> openRefusal(const std::exception& error,
                                         const std::filesystem::path& path) {
    if (const auto* locked = dynamic_cast<const CatalogueInUse*>(&error)) {
        return locked->refusing("open");
    }
    if (dynamic_cast<const CatalogueMoved*>(&error) != nullptr ||
        dynamic_cast<const ForeignJournal*>(&error) != nullptr) {
        return catalogueReplaced(path);
    }
    return std::nullopt;
}

DatabaseError catalogueDamaged(const std::filesystem::path& path, const std::string& finding) {
    return DatabaseError(SQLITE_CORRUPT,
                         cannotDo("open", path) + "the file is damaged: " + finding + ".");
}

// Extended codes are reduced first, so every corrupt or not-a-database variant counts.
bool damagedFile(const Error& error) {
    const int code = primaryCode(error.number());
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// Any I/O error variant counts, as does a full disk.
bool fileFailure(const Error& error) {
    const int code = primaryCode(error.number());
    return code == SQLITE_FULL || code == SQLITE_IOERR;
}

// Only the two read codes are reported as reading; every other failure, a full disk included, is
// reported as writing. The system's message for systemError is preferred to the engine's
// description. putBack chooses between saying the work was undone and saying it could not be. The
// result keeps the full extended code of the error.
DatabaseError fileFailureRefusal(const std::filesystem::path& path, const Error& error,
                                 int systemError, Undone undone, bool putBack) {
    const bool reading =
        error.number() == SQLITE_IOERR_READ || error.number() == SQLITE_IOERR_SHORT_READ;
    // The engine keeps no error of the system's for a full disk, which it cannot tell from a
    // write cut short.
    if (systemError == 0 && primaryCode(error.number()) == SQLITE_FULL) {
        systemError = ENOSPC;
    }
    const std::string reason =
        systemError != 0 ? std::generic_category().message(systemError) : error.description();
    const std::string text = cannotDo("change", path) + "the system could not " +
                             (reading ? "read" : "write") + " it (" + reason + "), ";
    return DatabaseError(error.number(), putBack ? text + "so " + whatWasUndone(undone) + "."
                                                 : text + "and " + whatCouldNotBeUndone(undone));
}

}  // namespace kt
