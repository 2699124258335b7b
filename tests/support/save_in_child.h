#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "model/file/safe_save_file.h"
#include "tests/support/child_process.h"
#include "tests/support/other_users.h"

// Saves made in a child process: as another user, or with the process set up otherwise, and
// with a limit on how long they may take.

namespace vrn::testing {

// A child that takes longer than this is taken to wait for good.
inline constexpr std::chrono::seconds kChildTime{10};

// Saves `bytes` to `target`: "saved", or the refusal's code and text. `beforeLock` runs where
// the temporary file has just been created, `beforeCommit` where it holds the bytes and has been
// given its access.
inline std::string SaveBytes(const std::filesystem::path& target, const std::string& bytes,
                             const SafeSaveFile::BeforeLock& beforeLock = {},
                             const std::function<void()>& beforeCommit = {}) {
    try {
        SafeSaveFile file(target, beforeLock);
        file.Write(bytes);
        if (beforeCommit) {
            beforeCommit();
        }
        file.Commit();
        return "saved";
    } catch (const std::system_error& error) {
        return std::to_string(error.code().value()) + " " + error.what();
    }
}

// The line a child running under InChild says where it stops (StopHere).
inline constexpr std::string_view kStopped = "stopped";

// Stops a child running under InChild until the test has looked at what the child has done so
// far (InChild's `atStop`).
inline void StopHere() {
    const std::string said = std::string(kStopped) + "\n";
    if (::write(STDOUT_FILENO, said.data(), said.size()) != static_cast<ssize_t>(said.size())) {
        return;
    }
    char answer = 0;
    while (::read(STDIN_FILENO, &answer, 1) == 1 && answer != '\n') {
    }
}

// Runs `work` in a child process once `prepare` has set it up, and returns what `work` returned;
// nullopt when `prepare` failed. Each time `work` calls StopHere, `atStop` runs here while the
// child waits. A child that takes longer than `limit` to finish or to stop is ended, and the test
// fails, as it does when the child cannot be read or waited for.
inline std::optional<std::string> InChild(const std::function<bool()>& prepare,
                                          const std::function<std::string()>& work,
                                          const std::function<void()>& atStop = {},
                                          std::chrono::milliseconds limit = kChildTime) {
    constexpr int kNotPrepared = 3;
    ChildProcess child(
        [&] {
            if (!prepare()) {
                return kNotPrepared;
            }
            const std::string result = work();
            return ::write(STDOUT_FILENO, result.data(), result.size()) ==
                           static_cast<ssize_t>(result.size())
                       ? 0
                       : 1;
        },
        {.captureOutput = true, .feedInput = true});
    std::string result;
    ChildEnding ending;
    try {
        while (atStop) {
            // No line: the child has ended (what it said without a line end is still to be read),
            // or it takes too long, which readAll finds too.
            const std::optional<std::string> line = child.readLine(limit);
            if (!line || *line != kStopped) {
                result = line ? *line + "\n" : "";
                break;
            }
            atStop();
            child.write("\n");
        }
        result += child.readAll(limit);
        ending = child.wait(limit);
    } catch (const std::system_error& error) {
        ADD_FAILURE() << "the child could not be read or waited for: " << error.what();
        return "not read";
    } catch (const std::runtime_error& error) {
        ADD_FAILURE() << "the child did not finish within " << limit.count()
                      << " ms: " << error.what();
        return "did not finish";
    }
    if (ending.exitStatus == kNotPrepared) {
        return std::nullopt;
    }
    EXPECT_EQ(ending.exitStatus, 0) << result;
    return result;
}

}  // namespace vrn::testing
