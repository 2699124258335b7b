/*
 * Tests ChildProcess and RunProgram against real children: spawned programs with a changed
 * environment, a start that fails, programs run to their end, forked functions on both pipes,
 * timeouts, the destructor's kill, the processor time told, and a pipe refused under a descriptor
 * limit. Several tests need sh, printenv, printf and sleep on the PATH.
 */
#include "tests/support/child_process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace vrn::testing {
namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;

// How long each wait of the timeout test waits for a child that never answers.
constexpr auto kShortWait = 200ms;

TEST(ChildProcessTest, AProgramOnThePathGetsItsArgumentsAndTheEnvironmentAskedFor) {
    // Set here so that its absence in the child can only come from `dropped`.
    ASSERT_EQ(::setenv("VRN_CHILD_DROPPED", "inherited", 1), 0);
    ChildProcess given({"printenv", "VRN_CHILD_SET"},
                       {.captureOutput = true, .settings = {"VRN_CHILD_SET=two words; $HOME"}});
    // The text comes back verbatim: with no shell, "$HOME" is not expanded.
    EXPECT_EQ(given.readLine(), "two words; $HOME");
    EXPECT_EQ(given.readLine(), std::nullopt);
    EXPECT_EQ(given.wait().exitStatus, 0);

    ChildProcess dropped({"printenv", "VRN_CHILD_DROPPED"},
                         {.captureOutput = true, .dropped = {"VRN_CHILD_DROPPED"}});
    EXPECT_EQ(dropped.readAll(), "");
    // printenv prints nothing and exits with 1 for a variable that is not set.
    EXPECT_EQ(dropped.wait().exitStatus, 1);
    ::unsetenv("VRN_CHILD_DROPPED");
}

TEST(ChildProcessTest, AProgramThatCannotStartThrowsWithTheSystemsReason) {
    try {
        ChildProcess missing({"/nonexistent/program", "argument"});
        // Reached only when the constructor did not throw.
        FAIL() << "started process " << missing.pid();
    } catch (const std::system_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("cannot start /nonexistent/program"));
        EXPECT_THAT(error.what(), HasSubstr(std::strerror(ENOENT)));
    }
}

TEST(ChildProcessTest, AProgramRunToItsEndTellsItsOutputAndHowItEnded) {
    // Both echoes go to one pipe when errors join the output, so "said" comes before "told".
    const std::vector<std::string> noisy = {"sh", "-c", "echo said; echo told >&2; exit 3"};
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        bool errorsWithOutput;
        bool started;
        std::string output;
        int exitStatus;
    } cases[] = {
        {"its output alone", noisy, false, true, "said\n", 3},
        {"its errors with its output", noisy, true, true, "said\ntold\n", 3},
        {"a program that succeeds", {"printf", "%s", "no line end"}, false, true, "no line end", 0},
        {"a missing program", {"/nonexistent/program"}, false, false, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = RunProgram(c.arguments, c.errorsWithOutput);
        EXPECT_EQ(run.started, c.started);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.ending.exitStatus, c.exitStatus);
        // The missing program's exitStatus of -1 makes succeeded() false along with started.
        EXPECT_EQ(run.succeeded(), c.exitStatus == 0);
    }
}

TEST(ChildProcessTest, AForkedFunctionReadsItsInputWritesItsOutputAndExitsWithItsResult) {
    ChildProcess echo(
        [] {
            char text[16] = {};
            // One byte short of the buffer, so the text stays terminated.
            const ssize_t got = ::read(STDIN_FILENO, text, sizeof text - 1);
            const std::string answer = "got " + std::string(text, got > 0 ? got : 0) + "\n";
            // 7 tells the body's own result apart from the 1 that RunForked gives on failure.
            return ::write(STDOUT_FILENO, answer.data(), answer.size()) > 0 ? 7 : 1;
        },
        {.captureOutput = true, .feedInput = true});
    // The child blocks in read until this arrives.
    echo.write("go");
    EXPECT_EQ(echo.readLine(), "got go");
    const ChildEnding ending = echo.wait();
    EXPECT_EQ(ending.exitStatus, 7);
    EXPECT_EQ(ending.signal, 0);

    ChildProcess throwing([]() -> int { throw std::runtime_error("thrown in the child"); });
    // RunForked catches the throw and exits with 1.
    EXPECT_EQ(throwing.wait().exitStatus, 1);
}

TEST(ChildProcessTest, WaitsEndAtTheirTimeout) {
    ChildProcess silent(
        [] {
            ::pause();
            return 0;
        },
        {.captureOutput = true});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(silent.readLine(kShortWait), std::nullopt);
    EXPECT_THROW(silent.readAll(kShortWait), std::runtime_error);
    EXPECT_THROW(silent.wait(kShortWait), std::runtime_error);
    // Each wait waited its time; the test's ending at all shows that none waited for the child.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 3 * kShortWait);
    // SIGKILL ends it, so no exit status is told.
    const ChildEnding ending = silent.kill();
    EXPECT_EQ(ending.signal, SIGKILL);
    EXPECT_EQ(ending.exitStatus, -1);
}

TEST(ChildProcessTest, AChildStillRunningIsKilledAndWaitedForWhenTheObjectGoes) {
    pid_t pid = 0;
    {
        const ChildProcess running({"sleep", "600"});
        pid = running.pid();
        // Signal 0 only checks that the process exists.
        ASSERT_EQ(::kill(pid, 0), 0);
    }
    // Waited for: not even a zombie is left.
    EXPECT_EQ(::kill(pid, 0), -1);
    // A zombie still answers signal 0, so ESRCH shows that it was reaped.
    EXPECT_EQ(errno, ESRCH);
}

// The processor time this process has used so far, as the system counts it for its parent.
double OwnCpuSeconds() {
    rusage used{};
    ::getrusage(RUSAGE_SELF, &used);
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(used.ru_utime) + seconds(used.ru_stime);
}

// The child says when it has used its processor time, however long a busy machine takes to
// give it that much; the time told when it is killed is at least that.
TEST(ChildProcessTest, KillTellsTheCpuTimeTheChildTook) {
    constexpr double kSpun = 0.1;
    ChildProcess spinning(
        [] {
            // volatile keeps the loop from being optimized away.
            volatile unsigned spins = 0;
            bool told = false;
            for (;;) {
                spins = spins + 1;
                // The clock is asked every 4096 spins, and `told` limits the output to one line.
                if (!told && spins % 4096 == 0 && OwnCpuSeconds() >= kSpun) {
                    told = ::write(STDOUT_FILENO, "spun\n", 5) == 5;
                }
            }
            return 0;
        },
        {.captureOutput = true});
    ASSERT_EQ(spinning.readLine(), "spun");
    const ChildEnding ending = spinning.kill();
    EXPECT_EQ(ending.signal, SIGKILL);
    EXPECT_GE(ending.cpuSeconds, kSpun);
}

// Run in a child of its own, since it takes every descriptor its process may open.
TEST(ChildProcessTest, APipeThatCannotBeMadeIsReported) {
    ChildProcess probe(
        [] {
            // Only descriptors 0, 1 and 2 are allowed, so pipe2 fails with EMFILE.
            const rlimit stdioOnly{STDERR_FILENO + 1, STDERR_FILENO + 1};
            if (::setrlimit(RLIMIT_NOFILE, &stdioOnly) != 0) {
                // Exit statuses 2, 1 and 3 tell which step failed, and `told` shows any message.
                return 2;
            }
            try {
                // MakePipes throws before fork, so no grandchild starts.
                ChildProcess child([] { return 0; }, {.captureOutput = true});
            } catch (const std::system_error& error) {
                const std::string what = error.what();
                return ::write(STDOUT_FILENO, what.data(), what.size()) > 0 ? 0 : 3;
            }
            return 1;
        },
        {.captureOutput = true});
    const std::string told = probe.readAll();
    EXPECT_EQ(probe.wait().exitStatus, 0) << told;
    EXPECT_THAT(told, HasSubstr("cannot make a pipe"));
    EXPECT_THAT(told, HasSubstr(std::strerror(EMFILE)));
}

}  // namespace
}  // namespace vrn::testing
