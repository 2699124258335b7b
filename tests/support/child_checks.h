#pragma once

#include <functional>
#include <optional>
#include <string>

// Part of a test run in a child process set up otherwise than the test's own: as another user,
// or with mounts of its own. What the child finds wrong is the test's failure, at its place.

namespace vrn::testing {

// Sets up the child that runs the checks: empty when it did, else why it cannot be set up here.
using ChildSetUp = std::function<std::string()>;

// Runs `checks` in a forked child process of one thread, once `setUp` has set the child up, and
// makes every failure of the checks this test's. nullopt when the checks ran; else why they
// could not: the reason `setUp` gave, or the one `checks` skipped with, for the test to skip with.
// A child that ends otherwise than by finishing its checks (a crash, a signal, an exception) is
// a failure that says so, as is one that cannot be read or waited for. The child's standard
// output goes to this process's standard error; it ends with this process.
std::optional<std::string> CheckInChild(const ChildSetUp& setUp,
                                        const std::function<void()>& checks);

}  // namespace vrn::testing
