#pragma once

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// Access lists of files and folders, read and written as the system keeps them: in an extended
// attribute, a version and then entries of a tag, permissions and an id, little-endian.

namespace vrn::testing {

// One entry of an access list as the system keeps it in a file's extended attribute.
struct AclEntry {
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id = kNoId;

    static constexpr std::uint16_t kOwner = 0x01;
    static constexpr std::uint16_t kUser = 0x02;
    static constexpr std::uint16_t kOwningGroup = 0x04;
    static constexpr std::uint16_t kGroup = 0x08;
    static constexpr std::uint16_t kMask = 0x10;
    static constexpr std::uint16_t kOthers = 0x20;
    static constexpr std::uint32_t kNoId = 0xFFFFFFFF;

    bool operator==(const AclEntry&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const AclEntry& entry) {
        return out << "{tag " << entry.tag << ", permissions " << entry.permissions << ", id "
                   << entry.id << "}";
    }
};

using AccessList = std::vector<AclEntry>;

inline constexpr const char* kAccessAttribute = "system.posix_acl_access";
inline constexpr const char* kDefaultAttribute = "system.posix_acl_default";
inline constexpr std::uint32_t kAclVersion = 2;
inline constexpr std::size_t kAclHeader = 4;
inline constexpr std::size_t kAclEntrySize = 8;

inline void PutLittleEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int byte = 0; byte < size; ++byte) {
        bytes.push_back(static_cast<char>((value >> (8 * byte)) & 0xFF));
    }
}

inline std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int byte = size - 1; byte >= 0; --byte) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + byte]);
    }
    return value;
}

inline std::string Encoded(const AccessList& list) {
    std::string bytes;
    PutLittleEndian(bytes, kAclVersion, 4);
    for (const AclEntry& entry : list) {
        PutLittleEndian(bytes, entry.tag, 2);
        PutLittleEndian(bytes, entry.permissions, 2);
        PutLittleEndian(bytes, entry.id, 4);
    }
    return bytes;
}

// The access list of `path`; empty when it has none or its file system keeps none.
inline AccessList AccessListOf(const std::filesystem::path& path) {
    std::string bytes(1024, '\0');
    const ssize_t size = ::getxattr(path.c_str(), kAccessAttribute, bytes.data(), bytes.size());
    if (size < 0) {
        EXPECT_TRUE(errno == ENODATA || errno == ENOTSUP) << path << ": " << errno;
        return {};
    }
    AccessList list;
    for (std::size_t at = kAclHeader; at + kAclEntrySize <= static_cast<std::size_t>(size);
         at += kAclEntrySize) {
        list.push_back({static_cast<std::uint16_t>(LittleEndian(bytes, at, 2)),
                        static_cast<std::uint16_t>(LittleEndian(bytes, at + 2, 2)),
                        LittleEndian(bytes, at + 4, 4)});
    }
    return list;
}

// 0 when `path` took `list` (of a file or, as `attribute`, a folder's default), else errno.
inline int SetAccessList(const std::filesystem::path& path, const AccessList& list,
                         const char* attribute = kAccessAttribute) {
    const std::string bytes = Encoded(list);
    return ::setxattr(path.c_str(), attribute, bytes.data(), bytes.size(), 0) == 0 ? 0 : errno;
}

}  // namespace vrn::testing
