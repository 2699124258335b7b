#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "model/file/byte_sink.h"
#include "model/file/descriptor.h"

namespace vrn {

// Writes a file so that the old one is never lost: the bytes go to a temporary file beside it, and
// Commit flushes them to disk and renames that file over the target in one step. Until then the
// target is untouched; a SafeSaveFile destroyed without Commit removes its temporary file. While a
// write is under way its temporary file is locked, and a second writer of the same target is
// refused (EBUSY), unless it cannot see the lock. A target that is a symbolic link is written
// through the link (through each link of a chain) to the file it names, whether or not that file
// exists yet; the link stays. Failures throw std::system_error (save_failure.h). The rules of
// each part are stated beside it:
// - the temporary file's name: temporary_name.h;
// - what stands at that name, removed or stepped around, never written into: temporary_slot.h;
// - who may read and write the temporary and the saved file: kept_access.h decides,
//   give_access.h gives it, access_list.h reads and writes access lists.
class SafeSaveFile : public ByteSink {
public:
    // Called between creating the temporary file and locking it, on every attempt: tests let
    // another writer run there.
    using BeforeLock = std::function<void()>;

    explicit SafeSaveFile(const std::filesystem::path& target, const BeforeLock& beforeLock = {});
    ~SafeSaveFile() override;
    SafeSaveFile(const SafeSaveFile&) = delete;
    SafeSaveFile& operator=(const SafeSaveFile&) = delete;

    void Write(std::string_view bytes) override;
    // Reads back what was written, from `offset`, through the file itself, never by its name
    // (something else may hold the name by then): how many bytes, 0 at the end.
    std::size_t ReadBack(std::uint64_t offset, std::span<char> into) const;
    // How many bytes the temporary file holds, asked of the file itself.
    std::uint64_t WrittenSize() const;
    void Commit();

    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& temporary() const { return temporary_; }

    // Throws when `target` could not be saved: its folder is missing or not writable, or it is
    // a folder or a read-only file.
    static void CheckWritable(const std::filesystem::path& target);

    // The temporary file beside `target` (after following its links) that writes of `target` use
    // unless something there has to stay.
    static std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);
    // Every name a temporary file of `target` may take, in the order they are tried
    // (TemporaryPathsBeside).
    static std::vector<std::filesystem::path> TemporaryPathsFor(
        const std::filesystem::path& target);

private:
    void OpenLocked(const BeforeLock& beforeLock);
    bool HoldsTemporary() const;
    void RemoveTemporary();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    Descriptor fd_;
    mode_t givenMode_ = 0;  // the permissions the temporary file was given; 0 for a new file
    bool committed_ = false;
};

}  // namespace vrn
