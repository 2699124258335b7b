#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "model/file/descriptor.h"
#include "tests/support/private_mounts.h"
#include "tests/support/scratch_folder.h"

namespace vrn::testing {

// A file system of a few megabytes, as a disk that fills up: a tmpfs of `bytes` on a folder of
// its own, mounted for checks that run in a child process where no other process sees it.
class SmallDisk {
public:
    explicit SmallDisk(std::uintmax_t bytes) : bytes_(bytes) {}

    // Runs `checks` with the disk mounted (CheckWithMounts): nullopt when they ran, else why the
    // disk cannot be made here.
    std::optional<std::string> check(const std::function<void()>& checks) const {
        return CheckWithMounts({{"tmpfs", folder(), "size=" + std::to_string(bytes_)}}, checks);
    }

    // Where the disk is mounted.
    const std::filesystem::path& folder() const { return folder_.path(); }

    // Leaves `bytes` free, rounded down to the disk's blocks, by filling the rest with a file
    // of its own; false when less than that is free already. Only inside check(): elsewhere the
    // folder lies on the disk that holds the temporary folder, which this would fill, and it
    // throws std::logic_error, writing nothing.
    bool leaveRoom(std::uintmax_t bytes) const {
        if (!mounted()) {
            throw std::logic_error(
                "SmallDisk::leaveRoom works only inside check(), with the disk mounted on '" +
                folder().string() + "': here it would fill the disk under it");
        }
        freeRoom();
        struct statvfs disk {};
        if (::statvfs(folder().c_str(), &disk) != 0) {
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
    void freeRoom() const {
        std::error_code ignored;
        std::filesystem::remove(fillerPath(), ignored);
    }

private:
    // Whether the disk is mounted on the folder: a file system of its own, not its parent's.
    bool mounted() const {
        struct stat own {};
        struct stat parent {};
        return ::stat(folder().c_str(), &own) == 0 &&
               ::stat(folder().parent_path().c_str(), &parent) == 0 && own.st_dev != parent.st_dev;
    }

    std::filesystem::path fillerPath() const { return folder_.file(".filler"); }

    ScratchFolder folder_{"vrn_small_disk"};
    std::uintmax_t bytes_;
};

}  // namespace vrn::testing
