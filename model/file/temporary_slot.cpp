#include "model/file/temporary_slot.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "model/file/descriptor.h"
#include "model/file/save_failure.h"

namespace vrn {

namespace {

namespace fs = std::filesystem;

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What a writer leaves when it is killed: a plain file of this user, with no other name.
bool MayBeOwnLeftover(const struct stat& named) {
    return S_ISREG(named.st_mode) && named.st_uid == ::geteuid() && named.st_nlink == 1;
}

// "another user's file", "a named pipe"...: what stands at a temporary name, for messages.
std::string Describe(const struct stat& named) {
    const char* kind = S_ISREG(named.st_mode)    ? "file"
                       : S_ISLNK(named.st_mode)  ? "link"
                       : S_ISFIFO(named.st_mode) ? "named pipe"
                       : S_ISSOCK(named.st_mode) ? "socket"
                       : S_ISDIR(named.st_mode)  ? "folder"
                                                 : "device";
    if (named.st_uid != ::geteuid()) {
        return std::string("another user's ") + kind;
    }
    if (S_ISREG(named.st_mode) && named.st_nlink > 1) {
        return "a file with other names";
    }
    return std::string("a ") + kind;
}

// The regular file `named` found at `path`, opened without writing and locked, so that its name
// can be removed: a file whose lock another program holds is a save under way, and refused.
// Invalid when the file cannot be read (its lock cannot be seen then) or `changed` when it is no
// longer the file at `path`.
Descriptor Locked(const fs::path& path, const struct stat& named, bool& changed) {
    // O_NONBLOCK: should a pipe have taken the name meanwhile, opening it does not wait.
    Descriptor file(
        ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!file.valid()) {
        const int error = errno;
        if (error == ENOENT || error == ELOOP) {
            changed = true;  // removed, or a link took its name
        } else if (error != EACCES) {
            ThrowErrno(error, "cannot open " + Quoted(path));
        }
        return {};
    }
    if (::fstat(file.get(), &opened) != 0 || !SameFile(opened, named)) {
        changed = true;
        return {};
    }
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ThrowErrno(error == EWOULDBLOCK ? EBUSY : error, "another program is writing this file");
    }
    changed = !NamesOpenFile(path, file.get());
    return file;
}

Obstacle InTheWay(const struct stat& named, const fs::path& path, int error) {
    return {true, error,
            Describe(named) + " " + Quoted(path) + " is in the way and cannot be removed"};
}

}  // namespace

bool NamesOpenFile(const fs::path& path, int fd) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(held, named);
}

Obstacle ClearSlot(const fs::path& path) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0) {
        const int error = errno;
        if (error == ENOENT) {
            return {};
        }
        ThrowErrno(error, "cannot look at " + Quoted(path));
    }
    Descriptor held;  // locked while its name goes, so that no writer is under way in it
    if (S_ISREG(named.st_mode)) {
        bool changed = false;
        held = Locked(path, named, changed);
        if (changed) {
            return {};
        }
        if (!held.valid()) {
            return InTheWay(named, path, EACCES);
        }
    }
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
        return {};
    }
    const int error = errno;
    if (error != EACCES && error != EPERM && error != EISDIR) {
        ThrowErrno(error, "cannot remove " + Quoted(path));
    }
    return InTheWay(named, path, error);
}

void RemoveLeftover(const fs::path& path) {
    struct stat named {};
    bool changed = false;
    if (::lstat(path.c_str(), &named) == 0 && MayBeOwnLeftover(named)) {
        try {
            const Descriptor held = Locked(path, named, changed);
            if (held.valid() && !changed) {
                ::unlink(path.c_str());
            }
        } catch (const std::system_error&) {
            // a writer under way holds it
        }
    }
}

}  // namespace vrn
