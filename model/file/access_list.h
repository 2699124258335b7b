#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vrn {

// One entry of a file's access list: whom it is for (the owner, a named user, the owning group, a
// named group, the mask or others), what it lets them do (read 4, write 2, execute 1) and the
// named user's or group's id.
struct AccessListEntry {
    std::uint16_t tag = 0;
    std::uint16_t permissions = 0;
    std::uint32_t id = kNoId;

    static constexpr std::uint16_t kOwner = 0x01;
    static constexpr std::uint16_t kUser = 0x02;
    static constexpr std::uint16_t kOwningGroup = 0x04;
    static constexpr std::uint16_t kGroup = 0x08;
    static constexpr std::uint16_t kMask = 0x10;
    static constexpr std::uint16_t kOthers = 0x20;
    static constexpr std::uint32_t kNoId = 0xFFFFFFFF;

    bool operator==(const AccessListEntry&) const = default;
};

// A file's access list, in the order the system keeps it; empty for a file that has none.
using AccessList = std::vector<AccessListEntry>;

// Whether `list` has an entry of `tag`.
bool HasEntry(const AccessList& list, std::uint16_t tag);

// The list `bytes` holds as the system keeps it in an extended attribute (a version, then entries
// of a tag, permissions and an id, little-endian): empty for no bytes; nullopt when it is not of
// the version known here or lacks an entry for the owner, the owning group or others.
std::optional<AccessList> ParsedAccessList(std::string_view bytes);
// `list` as the system keeps it.
std::string EncodedAccessList(const AccessList& list);

// The access list of the file `path` names, or that is open as `fd`: empty when it has none or
// its file system keeps none; nullopt when it cannot be read or is not of a layout known here.
std::optional<AccessList> AccessListOf(const std::filesystem::path& path);
std::optional<AccessList> AccessListOf(int fd);

// Gives the file open as `fd` the access list `list`, or takes away the one a folder's default
// gave it when `list` is empty; false when that cannot be done.
bool PutAccessList(int fd, const AccessList& list);

}  // namespace vrn
