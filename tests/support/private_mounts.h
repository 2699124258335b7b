#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// File systems that tests mount: a small disk that fills up, one that keeps no access lists, an
// empty one over /proc. Each is mounted in a mount namespace of a child process's own, which no
// other process sees and which goes with the child, so that every user can mount them: where
// the process is not root, the namespace lies in a user namespace of its own, in which the
// process may mount and keeps its own user and group.

namespace vrn::testing {

// A file system of `type` ("tmpfs", "ramfs") mounted on the folder `at` with `options` (as
// mount -o takes them).
struct TestMount {
    std::string type;
    std::filesystem::path at;
    std::string options{};
};

// Gives this process a mount namespace of its own (in a user namespace of its own where it is not
// root, or where root may not make one) and mounts `mounts` in it. Empty when it did, else why
// it could not. Only for a process of one thread that nothing else needs in the system's
// namespaces, such as a fresh child: a process cannot leave a user namespace again.
std::string MountPrivately(const std::vector<TestMount>& mounts);

// Runs `checks` in a child process with `mounts` mounted there alone (CheckInChild): nullopt
// when they ran, else why they could not, for the test to skip with.
std::optional<std::string> CheckWithMounts(const std::vector<TestMount>& mounts,
                                           const std::function<void()>& checks);

}  // namespace vrn::testing
