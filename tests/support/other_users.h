#pragma once

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

// Parts of tests that run as another user, in a child process (CheckInChild, InChild): only
// root can become another user.

namespace vrn::testing {

// The user the other user's side of a test runs as.
inline constexpr uid_t kNobody = 65534;

// Makes this process `user`, of the group `group` and of the other `groups`.
inline bool BecomeUser(uid_t user, gid_t group, const std::vector<gid_t>& groups) {
    return ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(group) == 0 &&
           ::setuid(user) == 0;
}

// Makes this process `user`, of the group of the same number and of the other `groups`.
inline bool BecomeUser(uid_t user, const std::vector<gid_t>& groups = {}) {
    return BecomeUser(user, static_cast<gid_t>(user), groups);
}

// Makes this process a user whom the permissions of files bind, as they do not bind root: kNobody
// where it is root. Empty when it is one, else why it cannot be (for CheckInChild).
inline std::string BecomeAnOrdinaryUser() {
    if (::geteuid() != 0 || BecomeUser(kNobody)) {
        return "";
    }
    return "this system does not let root become user " + std::to_string(kNobody);
}

}  // namespace vrn::testing
