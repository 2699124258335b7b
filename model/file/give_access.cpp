#include "model/file/give_access.h"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/file/access_list.h"
#include "model/file/kept_access.h"
#include "model/file/save_failure.h"

namespace vrn {

namespace {

namespace fs = std::filesystem;

// A temporary file in place of a file is created for its owner alone, so that it is never more
// open than the target; one of a new file with what the umask or the folder's default access
// list leave of this.
constexpr mode_t kPrivateMode = 0600;
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kAccessBits = 0777;

// Whether there is a file at `path`; one that cannot be looked at counts as there.
bool Exists(const fs::path& path) {
    struct stat named {};
    return ::stat(path.c_str(), &named) == 0 || errno != ENOENT;
}

// The user this process saves as, and its groups.
Saver ThisSaver() {
    Saver saver{::geteuid(), {::getegid()}};
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> groups(static_cast<std::size_t>(count));
        const int got = ::getgroups(count, groups.data());
        groups.resize(static_cast<std::size_t>(std::max(got, 0)));
        saver.groups.insert(saver.groups.end(), groups.begin(), groups.end());
    }
    return saver;
}

// Gives the file open as `fd` the group `group`; false when it cannot, its owner not being in
// that group.
bool KeepGroup(int fd, gid_t group) {
    struct stat given {};
    if (::fstat(fd, &given) == 0 && given.st_gid == group) {
        return true;
    }
    return ::fchown(fd, static_cast<uid_t>(-1), group) == 0;
}

// Whether this process may set the permissions, set-ID bits and access list of a file it does
// not own, as root may.
bool MaySetAnyonesPermissions() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> sets{};
    if (::syscall(SYS_capget, &header, sets.data()) != 0) {
        return false;
    }
    const auto has = [&sets](int capability) {
        return (sets[CAP_TO_INDEX(capability)].effective & CAP_TO_MASK(capability)) != 0;
    };
    return has(CAP_FOWNER) && has(CAP_FSETID);
}

// Gives the file open as `fd` the old file's owner and group where another user owned it and
// this process may give files away and then set their permissions; false where it may not, the
// file then being still its own. Before it changes hands the file is left with what the old owner
// could do, for it alone: never more than the old owner had.
bool KeepOwner(int fd, const OldAccess& old) {
    return old.owner != ::geteuid() && MaySetAnyonesPermissions() &&
           ::fchmod(fd, old.mode & S_IRWXU) == 0 && ::fchown(fd, old.owner, old.group) == 0;
}

}  // namespace

mode_t CreationModeFor(const fs::path& target) {
    return Exists(target) ? kPrivateMode : kNewFileMode;
}

mode_t GiveAccess(int fd, const fs::path& temporary, const fs::path& target) {
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0) {
        return 0;
    }
    const OldAccess oldAccess = {old.st_uid, old.st_gid, old.st_mode & kPermissionBits,
                                 AccessListOf(target)};
    const bool ownerKept = KeepOwner(fd, oldAccess);
    const bool groupKept = ownerKept || KeepGroup(fd, old.st_gid);
    KeptAccess kept =
        ownerKept ? OwnersAccessOf(oldAccess) : KeptAccessOf(oldAccess, ThisSaver(), groupKept);
    if (kept.list && !PutAccessList(fd, *kept.list)) {
        kept = WithoutList(kept);
    }
    if (::fchmod(fd, kept.mode) != 0) {
        const int error = errno;
        ThrowErrno(error, "cannot give the temporary file " + Quoted(temporary) +
                              " the permissions of " + Quoted(target));
    }
    struct stat given {};
    if (::fstat(fd, &given) != 0) {
        const int error = errno;
        ThrowErrno(error, "cannot look at the temporary file " + Quoted(temporary));
    }
    const auto notTaken = [&](const std::string& what) {
        ThrowErrno(EPERM, "the temporary file " + Quoted(temporary) + " did not take the " + what +
                              " of " + Quoted(target));
    };
    if ((given.st_mode & kAccessBits) != (kept.mode & kAccessBits)) {
        notTaken("permissions");
    }
    if (ownerKept && given.st_uid != old.st_uid) {
        notTaken("owner");
    }
    if (groupKept && given.st_gid != old.st_gid) {
        notTaken("group");
    }
    if (kept.list && AccessListOf(fd) != kept.list) {
        notTaken("access list");
    }
    return kept.mode;
}

void GiveSetIdBitsAgain(int fd, mode_t given, const fs::path& temporary) {
    if ((given & (S_ISUID | S_ISGID)) != 0 && ::fchmod(fd, given) != 0) {
        const int error = errno;
        ThrowErrno(error, "cannot give the temporary file " + Quoted(temporary) +
                              " its set-ID bits again");
    }
}

}  // namespace vrn
