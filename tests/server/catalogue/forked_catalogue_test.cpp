#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "server/catalogue/ktdb.h"
#include "server/database/catalogue_refusals.h"
#include "server/database/errors.h"
#include "server/database/read_confinement.h"
#include "server/database/transaction.h"
#include "server/entities/entities.h"
#include "tests/server/database/file_alone.h"
#include "tests/server/database/open_catalogue_fixture.h"
#include "tests/support/child_process.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kEntitiesOfTheTest = "ent_contact = 'tester'";
// A cross join that runs for seconds, which a limit of 0.2 seconds stops however fast the machine.
constexpr std::string_view kCrossJoinOfSeconds =
    "(SELECT COUNT(*) FROM Entity a, Entity b, Entity c, Entity d, Entity e, Entity f, Entity g) > "
    "0";
constexpr std::chrono::milliseconds kShortTimeLimit{200};

// What a call said: "done", or the description of the error it raised.
std::string outcomeOf(const std::function<void()>& call) {
    try {
        call();
        return "done";
    } catch (const Error& error) {
        return error.description();
    }
}

std::string bytesOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// How the child lets go of the catalogue it inherited.
enum class LettingGo { CloseAndOpen, OpenOverIt, Exit };

// A host that searched its catalogue, which started the searches' watchdog, and holds a
// transaction with a change, whose journal lies beside the file, when it forks.
class ForkedCatalogue : public test::OpenCatalogueFixture {
protected:
    void SetUp() override {
        OpenCatalogueFixture::SetUp();
        for (const char* name : {"Alpha", "Beta", "Gamma"}) {
            addEntity(name);
        }
        EXPECT_EQ(ktdb_.RunQuery(std::string(kEntitiesOfTheTest), false)->Count(), 3);
    }

    // Runs `calls` in a forked child, which then ends with exit() as a host's process does, its
    // static objects destroyed; what the calls returned, or nothing when the child could not be
    // read or did not exit with 0. The child only reports, in text: the test judges it here.
    std::optional<std::string> inForkedChild(const std::function<std::string()>& calls) {
        // What waits in this process's buffers is written once, by this process.
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        vrn::testing::ChildProcess child(
            [&]() -> int {
                const std::string said = calls();
                const bool written = ::write(STDOUT_FILENO, said.data(), said.size()) ==
                                     static_cast<ssize_t>(said.size());
                std::exit(written ? 0 : 1);
            },
            {.captureOutput = true});
        try {
            std::string said = child.readAll();
            const vrn::testing::ChildEnding ending = child.wait();
            if (ending.exitStatus != 0) {
                ADD_FAILURE() << "the child exited with " << ending.exitStatus << ", signal "
                              << ending.signal << " (its standard error tells more)";
                return std::nullopt;
            }
            return said;
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the child could not be read or waited for: " << error.what();
            return std::nullopt;
        }
    }

    // In the child: what each way to the inherited catalogue says, a line each, the parent's
    // transaction committed and then ended among them.
    std::string callsOnTheInherited(std::optional<Transaction>& parents) {
        const std::pair<std::string, std::function<void()>> calls[] = {
            {"read", [&] { ktdb_.GetEntitiesByName("Alpha"); }},
            {"search", [&] { ktdb_.RunQuery(std::string(kEntitiesOfTheTest), false); }},
            {"search on the connection",
             [&] {
                 database().confinedSnapshot("SELECT 1", ReadRules{"Entity", kShortTimeLimit});
             }},
            {"change", [&] { ktdb_.GetNewBundle("Made by the child"); }},
            {"host transaction", [&] { Transaction inner(database()); }},
            {"the parent's transaction committed", [&] { parents->commit(); }},
            {"the parent's transaction ended", [&] { parents.reset(); }},
        };
        std::string said;
        for (const auto& [label, call] : calls) {
            said += label + ": " + outcomeOf(call) + "\n";
        }
        return said;
    }

    // In the child: whether the catalogue at `path` opens again; where it does, what it reads and
    // finds, how a search past its time limit ends and whether a change goes through.
    std::string callsOnTheReopened(const fs::path& path) {
        const std::string opened = outcomeOf([&] { ktdb_.OpenDB(path.string()); });
        if (opened != "done") {
            return "open again: " + opened + "\n";
        }
        std::string said =
            "read again: " + std::to_string(ktdb_.GetEntitiesByName("Alpha")->Count()) + "\n";
        said += "search again: " +
                std::to_string(ktdb_.RunQuery(std::string(kEntitiesOfTheTest), false)->Count()) +
                "\n";
        database().setHostQueryTimeLimit(kShortTimeLimit);
        const std::string stopped =
            outcomeOf([&] { ktdb_.RunQuery(std::string(kCrossJoinOfSeconds), false); });
        said += "long search: " +
                (stopped.find("time limit of 0.2 seconds") != std::string::npos
                     ? "stopped at its time limit"
                     : stopped) +
                "\n";
        return said + "change: " + outcomeOf([&] { ktdb_.GetNewBundle("Made by the child"); }) +
               "\n";
    }

    KTDB ktdb_;
};

// Every call of the child on the catalogue its parent opened is refused at once, whichever way
// it reaches the connection, and whatever the child does with it, its exit included, changes
// nothing of the parent's: not the file, not the journal of the parent's transaction, which the
// parent then commits or rolls back as if there had been no child. The engine in the child counts
// the parent's lock as its own, so that file does not open again there: it would read without a
// lock and never write.
TEST_F(ForkedCatalogue, AChildIsRefusedTheParentsCatalogueAndLeavesItToTheParent) {
    const fs::path path = database().path();
    const std::string refusal = openedInAnotherProcess(path, ::getpid()).description();
    std::string refused;
    for (const char* call : {"read", "search", "search on the connection", "change",
                             "host transaction", "the parent's transaction committed"}) {
        refused += call + (": " + refusal) + "\n";
    }
    refused += "the parent's transaction ended: done\n";
    const std::string reopened =
        "open again: " + lockedAcrossFork(path, ::getpid()).description() + "\n";
    const struct {
        std::string label;
        LettingGo lettingGo;
        std::string said;
    } children[] = {
        {"CloseDB, then OpenDB", LettingGo::CloseAndOpen, refused + reopened},
        {"OpenDB over it", LettingGo::OpenOverIt, refused + reopened},
        {"exit with it open", LettingGo::Exit, refused},
    };
    for (const auto& forked : children) {
        for (const bool commit : {true, false}) {
            SCOPED_TRACE(forked.label +
                         (commit ? ", the parent commits" : ", the parent rolls back"));
            const std::string fileBefore = test::readAlone(path);
            std::optional<Transaction> outer(std::in_place, database());
            ktdb_.GetNewBundle("Made by the parent");
            const std::string journal = bytesOf(test::journalOf(path));
            ASSERT_FALSE(journal.empty());

            const std::optional<std::string> said = inForkedChild([&] {
                std::string text = callsOnTheInherited(outer);
                if (forked.lettingGo == LettingGo::CloseAndOpen) {
                    ktdb_.CloseDB();
                }
                if (forked.lettingGo != LettingGo::Exit) {
                    text += callsOnTheReopened(path);
                }
                return text;
            });
            ASSERT_TRUE(said.has_value());
            EXPECT_EQ(*said, forked.said);

            EXPECT_EQ(test::readAlone(path), fileBefore);
            EXPECT_EQ(bytesOf(test::journalOf(path)), journal);
            if (commit) {
                outer->commit();
            }
            outer.reset();
            EXPECT_FALSE(fs::exists(test::journalOf(path)));
            const std::string fileAfter = test::readAlone(path);
            EXPECT_TRUE(fileAfter.starts_with("ok\n")) << fileAfter;
            EXPECT_EQ(fileAfter == fileBefore, !commit);
            EXPECT_EQ(textOf("SELECT COUNT(*) FROM Entity WHERE ent_name = 'Made by the parent'"),
                      commit ? "1" : "0");
            EXPECT_EQ(textOf("SELECT COUNT(*) FROM Entity WHERE ent_name = 'Made by the child'"),
                      "0");
            sql("DELETE FROM Entity WHERE ent_name = 'Made by the parent'");
        }
    }
}

// A child forked between the parent's calls opens the catalogue again and uses it as its own: it
// reads, searches, is stopped at its search's time limit and changes the file, which the parent
// then reads.
TEST_F(ForkedCatalogue, AChildForkedBetweenCallsOpensTheCatalogueAgainAsItsOwn) {
    const fs::path path = database().path();
    const std::optional<std::string> said = inForkedChild([&] {
        const std::string refused = outcomeOf([&] { ktdb_.GetEntitiesByName("Alpha"); });
        return "read: " + refused + "\n" + callsOnTheReopened(path);
    });
    ASSERT_TRUE(said.has_value());
    EXPECT_EQ(*said, "read: " + openedInAnotherProcess(path, ::getpid()).description() +
                         "\nread again: 1\nsearch again: 3\nlong search: stopped at its time "
                         "limit\nchange: done\n");

    EXPECT_EQ(textOf("SELECT COUNT(*) FROM Entity WHERE ent_name = 'Made by the child'"), "1");
    EXPECT_TRUE(test::readAlone(path).starts_with("ok\n"));
    EXPECT_NO_THROW(ktdb_.GetNewBundle("Made by the parent afterwards"));
}

}  // namespace
}  // namespace kt
