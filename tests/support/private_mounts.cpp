#include "tests/support/private_mounts.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "model/file/descriptor.h"
#include "tests/support/child_checks.h"

namespace vrn::testing {
namespace {

// `what`, with the system's reason for the call that just failed.
std::string Failed(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

bool WriteFile(const char* path, const std::string& text) {
    const Descriptor file(::open(path, O_WRONLY | O_CLOEXEC));
    return file.valid() &&
           ::write(file.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// A user namespace of this process's own with a mount namespace in it; the process keeps its
// user and group there (the only ones it may name), and may mount.
std::string EnterUserNamespace() {
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        return Failed("no user namespace of its own");
    }
    // Naming its group needs setgroups given up first.
    if (!WriteFile("/proc/self/setgroups", "deny") ||
        !WriteFile("/proc/self/uid_map",
                   std::to_string(user) + " " + std::to_string(user) + " 1") ||
        !WriteFile("/proc/self/gid_map",
                   std::to_string(group) + " " + std::to_string(group) + " 1")) {
        return Failed("its user and group cannot be kept in a user namespace of its own");
    }
    return "";
}

std::string EnterMountNamespace() {
    std::string rootsReason;
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) == 0) {
            return "";
        }
        // Root that may not mount, as in some containers, may in a user namespace.
        rootsReason = Failed("no mount namespace of its own") + "; ";
    }
    if (const std::string why = EnterUserNamespace(); !why.empty()) {
        return rootsReason + why;
    }
    return "";
}

}  // namespace

std::string MountPrivately(const std::vector<TestMount>& mounts) {
    if (const std::string why = EnterMountNamespace(); !why.empty()) {
        return why;
    }
    // Mounts made here stay here.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return Failed("the mounts cannot be made private");
    }
    for (const TestMount& mount : mounts) {
        if (::mount(mount.type.c_str(), mount.at.c_str(), mount.type.c_str(), MS_NOSUID | MS_NODEV,
                    mount.options.empty() ? nullptr : mount.options.c_str()) != 0) {
            return Failed("no " + mount.type + " on " + mount.at.string());
        }
    }
    return "";
}

std::optional<std::string> CheckWithMounts(const std::vector<TestMount>& mounts,
                                           const std::function<void()>& checks) {
    return CheckInChild([&] { return MountPrivately(mounts); }, checks);
}

}  // namespace vrn::testing
