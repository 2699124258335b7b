#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "model/file/descriptor.h"

namespace vrn::testing {

// A file system of a few megabytes, as a disk that fills up: a tmpfs of `bytes` in a fresh
// folder under the system's temporary one, mounted in a mount namespace that this process
// enters for the object's life, so that no other process sees it. Making it takes the right to
// mount (root); where that is missing, available() is false and whyNot() says why. The process
// must run one thread while it lives; it returns to its own namespace when the object goes.
class SmallDisk {
public:
    explicit SmallDisk(std::uintmax_t bytes) {
        std::random_device random;
        folder_ = std::filesystem::temp_directory_path() /
                  ("vrn_small_disk_" + std::to_string(random()) + std::to_string(random()));
        std::error_code unmade;
        std::filesystem::create_directory(folder_, unmade);
        if (unmade) {
            whyNot_ = "no folder to mount it on: " + unmade.message();
            return;
        }
        ownNamespace_.reset(::open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC));
        if (!ownNamespace_.valid()) {
            whyNot_ = "this process's mount namespace cannot be kept: " + reason();
            return;
        }
        if (::unshare(CLONE_NEWNS) != 0) {
            whyNot_ = "no mount namespace of its own: " + reason();
            return;
        }
        inNamespace_ = true;
        // Mounts made here stay here.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            whyNot_ = "the mounts cannot be made private: " + reason();
            return;
        }
        const std::string size = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) != 0) {
            whyNot_ = "no tmpfs: " + reason();
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
        if (inNamespace_) {
            ::setns(ownNamespace_.get(), CLONE_NEWNS);
        }
        std::error_code ignored;
        std::filesystem::remove(folder_, ignored);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool available() const { return mounted_; }
    const std::string& whyNot() const { return whyNot_; }
    // Where the disk is mounted.
    const std::filesystem::path& folder() const { return folder_; }

    // Leaves `bytes` free, rounded down to the disk's blocks, by filling the rest with a file
    // of its own; false when less than that is free already.
    bool leaveRoom(std::uintmax_t bytes) {
        freeRoom();
        struct statvfs disk {};
        if (::statvfs(folder_.c_str(), &disk) != 0) {
            return false;
        }
        const std::uintmax_t free = std::uintmax_t{disk.f_bavail} * disk.f_frsize;
        if (free < bytes) {
            return false;
        }
        const Descriptor filler(
            ::open(fillerPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        const auto filling = static_cast<off_t>(free - bytes);
        return filler.valid() && (filling == 0 || ::posix_fallocate(filler.get(), 0, filling) == 0);
    }
    // Takes the filling away.
    void freeRoom() {
        std::error_code ignored;
        std::filesystem::remove(fillerPath(), ignored);
    }

private:
    std::filesystem::path fillerPath() const { return folder_ / ".filler"; }
    static std::string reason() { return std::strerror(errno); }

    std::filesystem::path folder_;
    std::string whyNot_;
    Descriptor ownNamespace_;
    bool inNamespace_ = false;
    bool mounted_ = false;
};

}  // namespace vrn::testing
