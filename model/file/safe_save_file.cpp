#include "model/file/safe_save_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "model/file/give_access.h"
#include "model/file/save_failure.h"
#include "model/file/temporary_name.h"
#include "model/file/temporary_slot.h"

namespace vrn {

namespace {

namespace fs = std::filesystem;

// Writers that finish one after the other can each remove the temporary file of the one before;
// past this many retries in one open the target counts as busy.
constexpr int kLockAttempts = 8;
// As many links as the system itself follows in one path before it gives up (ELOOP).
constexpr int kMaxLinks = 40;

// The file that `target` names: each link is followed, a relative one from its own folder, to the
// file at the end of the chain, which need not exist yet.
fs::path Resolved(const fs::path& target) {
    fs::path path = target;
    for (int links = 0;; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) {
            if (links == 0) {
                return target;
            }
            const fs::path clean = fs::weakly_canonical(path, error);
            return error ? path : clean;
        }
        if (links == kMaxLinks) {
            ThrowErrno(ELOOP, "the links from " + Quoted(target) + " cannot be followed");
        }
        const fs::path next = fs::read_symlink(path, error);
        if (error) {
            ThrowErrno(error.value(), "the link " + Quoted(path) + " cannot be read");
        }
        path = next.is_absolute() ? next : FolderOf(path) / next;
    }
}

// Best effort: makes the rename itself durable.
void SyncFolder(const fs::path& folder) {
    const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) {
        ::fsync(fd.get());
    }
}

// CheckWritable of a target whose links are followed already.
void CheckWritableFile(const fs::path& target) {
    const fs::path folder = FolderOf(target);
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        ThrowErrno(ENOENT, "the folder " + Quoted(folder) + " does not exist");
    }
    const fs::file_status status = fs::status(target, error);
    if (fs::is_directory(status)) {
        ThrowErrno(EISDIR, "it is a folder");
    }
    if (fs::exists(status) && ::access(target.c_str(), W_OK) != 0) {
        ThrowErrno(errno, "the file cannot be written");
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        const int denied = errno;
        ThrowErrno(denied, "the folder " + Quoted(folder) + " cannot be written");
    }
}

}  // namespace

void SafeSaveFile::CheckWritable(const fs::path& requested) {
    CheckWritableFile(Resolved(requested));
}

std::vector<fs::path> SafeSaveFile::TemporaryPathsFor(const fs::path& requested) {
    return TemporaryPathsBeside(Resolved(requested));
}

fs::path SafeSaveFile::TemporaryPathFor(const fs::path& requested) {
    return TemporaryPathsFor(requested).front();
}

SafeSaveFile::SafeSaveFile(const fs::path& requested, const BeforeLock& beforeLock)
    : target_(Resolved(requested)) {
    CheckWritableFile(target_);
    OpenLocked(beforeLock);
    try {
        givenMode_ = GiveAccess(fd_.get(), temporary_, target_);
    } catch (...) {
        RemoveTemporary();
        throw;
    }
}

// Each writer creates its temporary file anew, so it never writes into a file that something
// else left there. The lock is taken on the file created, but another writer may remove it in
// between, taking it for an interrupted write's: the lock counts only while the temporary path
// still names the locked file, else a new one is created.
void SafeSaveFile::OpenLocked(const BeforeLock& beforeLock) {
    const std::vector<fs::path> names = TemporaryPathsBeside(target_);
    Obstacle first;
    std::size_t index = 0;
    for (int attempt = 0; attempt < kLockAttempts;) {
        temporary_ = names[index];
        // Read and write: the written bytes are read back from the file itself.
        fd_.reset(::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         CreationModeFor(target_)));
        if (!fd_.valid()) {
            const int error = errno;
            if (error != EEXIST) {
                ThrowErrno(error, "cannot create a temporary file in " + Quoted(FolderOf(target_)));
            }
            Obstacle obstacle = ClearSlot(temporary_);
            if (!obstacle.inTheWay) {
                ++attempt;
                continue;
            }
            if (index == 0) {
                first = std::move(obstacle);  // the one to name should every name be taken
            }
            if (++index == names.size()) {
                ThrowErrno(first.error, first.what);
            }
            continue;
        }
        if (beforeLock) {
            beforeLock();
        }
        if (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EWOULDBLOCK) {
                fd_.reset();  // another writer took it for a leftover and removes it
            } else {
                RemoveTemporary();
            }
            ThrowErrno(error == EWOULDBLOCK ? EBUSY : error,
                       "another program is writing this file");
        }
        if (NamesOpenFile(temporary_, fd_.get())) {
            for (std::size_t later = index + 1; later < names.size(); ++later) {
                RemoveLeftover(names[later]);
            }
            return;
        }
        ++attempt;
    }
    fd_.reset();
    ThrowErrno(EBUSY, "another program is writing this file");
}

bool SafeSaveFile::HoldsTemporary() const {
    return fd_.valid() && NamesOpenFile(temporary_, fd_.get());
}

// Removed while still locked, and only while the path names this writer's own file, so no other
// writer's file is removed.
void SafeSaveFile::RemoveTemporary() {
    if (HoldsTemporary()) {
        ::unlink(temporary_.c_str());
    }
    fd_.reset();
}

SafeSaveFile::~SafeSaveFile() {
    if (!committed_) {
        RemoveTemporary();
    }
}

void SafeSaveFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_.get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno(errno, "writing failed");
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::size_t SafeSaveFile::ReadBack(std::uint64_t offset, std::span<char> into) const {
    for (;;) {
        const ssize_t got =
            ::pread(fd_.get(), into.data(), into.size(), static_cast<off_t>(offset));
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            ThrowErrno(errno, "the written file cannot be read back");
        }
    }
}

std::uint64_t SafeSaveFile::WrittenSize() const {
    struct stat written {};
    if (::fstat(fd_.get(), &written) != 0) {
        ThrowErrno(errno, "the written file cannot be looked at");
    }
    return static_cast<std::uint64_t>(written.st_size);
}

void SafeSaveFile::Commit() {
    GiveSetIdBitsAgain(fd_.get(), givenMode_, temporary_);
    if (::fsync(fd_.get()) != 0) {
        ThrowErrno(errno, "writing to disk failed");
    }
    // Only this writer's own file may replace the target; a program that ignores the lock may
    // have put another in its place.
    if (!HoldsTemporary()) {
        ThrowErrno(EBUSY, "another program replaced the temporary file " + Quoted(temporary_));
    }
    // Renamed while still locked, then closed: the lock never leaves a file that another
    // writer could take over half-renamed.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        ThrowErrno(errno, "the file cannot be replaced");
    }
    committed_ = true;
    fd_.reset();  // the bytes are on disk already (fsync above)
    SyncFolder(FolderOf(target_));
}

}  // namespace vrn
