/*
 * Tests CheckInChild and CheckWithMounts from the outside. Each call runs inside RecordedBy, which
 * catches the failures the call makes this test record and reduces each one to its place, whether
 * it is fatal, and its message. The cases cover a child that passes, fails, cannot be set up,
 * skips, throws or is killed by a signal. They also cover a private mount that only the checks see
 * and that is gone afterwards.
 */
#include "tests/support/child_checks.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/private_mounts.h"
#include "tests/support/scratch_folder.h"

namespace vrn::testing {
namespace {

namespace fs = std::filesystem;

std::string NoSetUp() {
    return "";
}

// A failure that the test part `run` made this test record: its place (where CheckInChild
// recorded it at one) and its message without the traces gtest adds.
struct Failure {
    // Empty for the failures that CheckInChild adds itself about how the child ended; otherwise
    // the file name and line.
    std::string place;
    bool fatal = false;
    std::string message;
    bool operator==(const Failure&) const = default;
};

// Lets gtest print a Failure when EXPECT_EQ on vectors of them fails.
void PrintTo(const Failure& failure, std::ostream* out) {
    *out << failure.place << (failure.fatal ? " fatal: " : ": ") << failure.message;
}

// What `run` made this test record, and what CheckInChild returned in it.
struct Recorded {
    std::vector<Failure> failures;
    std::optional<std::string> notRun;
};

Recorded RecordedBy(const std::function<std::optional<std::string>()>& run) {
    ::testing::TestPartResultArray parts;
    Recorded recorded;
    {
        // Intercepting keeps the failures that `run` causes from failing this test; only this
        // thread's are caught, which is where CheckInChild records them.
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &parts);
        recorded.notRun = run();
    }
    for (int i = 0; i < parts.size(); ++i) {
        const ::testing::TestPartResult& part = parts.GetTestPartResult(i);
        const std::string file =
            part.file_name() != nullptr ? fs::path(part.file_name()).filename().string() : "";
        const std::string message = part.message();
        // Traces are cut because the SCOPED_TRACE in the test's loop adds one to every message.
        recorded.failures.push_back(
            {file == "child_checks.cpp" ? "" : file + ":" + std::to_string(part.line_number()),
             part.fatally_failed(), message.substr(0, message.find("\nGoogle Test trace:"))});
    }
    return recorded;
}

TEST(ChildChecksTest, WhatTheChildFindsIsTheTestsAndHowItEndedIsSaid) {
    // The lambda is on the next line, so its failures are recorded at this line plus one.
    const int fatalLine = __LINE__ + 1;
    const auto fatal = [] { FAIL() << "the second"; };
    const int thirdLine = __LINE__ + 1;
    const auto third = [] { ADD_FAILURE() << "a third,\nof two lines"; };
    // gtest starts each message made by FAIL or ADD_FAILURE with "Failed" and a line break.
    const std::string ended = "Failed\nthe child that ran the checks ";
    const std::string told = " before it finished them (its standard error tells more)";
    const struct {
        const char* name;
        std::function<std::string()> setUp;
        std::function<void()> checks;
        std::vector<Failure> failures;
        std::optional<std::string> notRun;
    } cases[] = {
        {"checks that pass", NoSetUp, [] { SUCCEED() << "said to pass"; }, {}, std::nullopt},
        {"failures at their place, fatal or not",
         NoSetUp,
         [&] {
             ADD_FAILURE_AT("somewhere.cpp", 12) << "the first";
             // FAIL returns only from the lambda, so third still runs and its failure is expected
             // as well.
             fatal();
             third();
         },
         {{"somewhere.cpp:12", false, "Failed\nthe first"},
          {"child_checks_test.cpp:" + std::to_string(fatalLine), true, "Failed\nthe second"},
          {"child_checks_test.cpp:" + std::to_string(thirdLine), false,
           "Failed\na third,\nof two lines"}},
         std::nullopt},
        {"a set-up that cannot be made",
         [] { return std::string("no such thing here"); },
         [] { ADD_FAILURE() << "ran without its set-up"; },
         {},
         "no such thing here"},
        {"checks that skip", NoSetUp, [] { GTEST_SKIP() << "not here"; }, {}, "not here"},
        {"an exception",
         NoSetUp,
         [] { throw std::runtime_error("thrown in the child"); },
         {{"", false, ended + "exited with status 1" + told}},
         std::nullopt},
        {"a signal",
         NoSetUp,
         [] { ::raise(SIGKILL); },
         {{"", false, ended + "was ended by signal 9 (" + ::strsignal(SIGKILL) + ")" + told}},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Recorded recorded = RecordedBy([&] { return CheckInChild(c.setUp, c.checks); });
        EXPECT_EQ(recorded.failures, c.failures);
        EXPECT_EQ(recorded.notRun, c.notRun);
    }
}

// The device of `path`.
dev_t DeviceOf(const fs::path& path) {
    // A failed stat is a non-fatal failure and leaves the device at zero.
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_dev;
}

TEST(PrivateMountsTest, AMountServesTheChecksAloneAsTheirOwnUser) {
    const ScratchFolder folder("vrn-mount-test");
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    const std::optional<std::string> notRun =
        CheckWithMounts({{"tmpfs", folder.path(), "size=1m"}}, [&] {
            // A distinct device shows that the tmpfs is mounted on the folder inside the child.
            EXPECT_NE(DeviceOf(folder.path()), DeviceOf(folder.path().parent_path()));
            struct statvfs disk {};
            ASSERT_EQ(::statvfs(folder.path().c_str(), &disk), 0);
            // With size=1m, blocks times fragment size must be 1024 * 1024 = 1048576 bytes.
            EXPECT_EQ(std::uintmax_t{disk.f_blocks} * disk.f_frsize, 1024u * 1024u);
            // The checks are who the test is, and so are the files they make.
            EXPECT_EQ(::geteuid(), user);
            EXPECT_EQ(::getegid(), group);
            std::ofstream(folder.file("made in the child")) << "bytes";
            struct stat made {};
            ASSERT_EQ(::stat(folder.file("made in the child").c_str(), &made), 0);
            EXPECT_EQ(made.st_uid, user);
            EXPECT_EQ(made.st_gid, group);
        });
    // Only a refused set-up yields a reason; checks that ran return nullopt.
    if (notRun) {
        GTEST_SKIP() << "this system lets this user mount nothing of its own: " << *notRun;
    }
    // The mount went with the child, and what it held with it.
    EXPECT_EQ(DeviceOf(folder.path()), DeviceOf(folder.path().parent_path()));
    // Nothing made in the child reaches the folder itself.
    EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

TEST(PrivateMountsTest, AMountTheSystemRefusesIsWhyTheChecksDidNotRun) {
    const ScratchFolder folder("vrn-mount-test");
    // A plain tmpfs is tried first, so a system that allows no mounts at all skips the test
    // instead of failing the expectations below.
    if (const auto notRun = CheckWithMounts({{"tmpfs", folder.path()}}, [] {})) {
        GTEST_SKIP() << "this system lets this user mount nothing of its own: " << *notRun;
    }
    const Recorded recorded = RecordedBy([&] {
        return CheckWithMounts({{"vrn_no_such_file_system", folder.path()}},
                               [] { ADD_FAILURE() << "ran without its mount"; });
    });
    EXPECT_EQ(recorded.failures, std::vector<Failure>{});
    // The refusal becomes the reason, naming the file system and the path, then the system's
    // message for ENODEV; the checks never run.
    EXPECT_EQ(recorded.notRun, "no vrn_no_such_file_system on " + folder.path().string() + ": " +
                                   std::strerror(ENODEV));
}

}  // namespace
}  // namespace vrn::testing
