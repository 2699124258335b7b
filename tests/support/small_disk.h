#pragma once

#include <fcntl.h>
#include <sys/statvfs.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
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
    // of its own; false when less than that is free already.
    bool leaveRoom(std::uintmax_t bytes) const {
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
    std::filesystem::path fillerPath() const { return folder_.file(".filler"); }

    ScratchFolder folder_{"vrn_small_disk"};
    std::uintmax_t bytes_;
};

}  // namespace vrn::testing
