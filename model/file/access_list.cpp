/*
 * Converts between a file's POSIX access list and the little-endian bytes kept in its extended
 * attribute, and reads or writes that attribute by path or by descriptor. ReadAccessList asks for
 * the attribute's size, reads into a buffer of that size and hands the bytes to ParsedAccessList.
 * EncodedAccessList is the reverse, and PutAccessList stores its result. A missing attribute, or a
 * file system without one, reads as an empty list, and PutAccessList in turn treats an empty list
 * as taking the attribute away.
 */
#include "model/file/access_list.h"

#include <sys/types.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <functional>

namespace vrn {

namespace {

constexpr const char* kAccessListAttribute = "system.posix_acl_access";
// The only header value ParsedAccessList accepts, and the one EncodedAccessList writes.
constexpr std::uint32_t kAccessListVersion = 2;
// A list is a 4-byte header, then whole 8-byte entries: a 2-byte tag, 2-byte permissions and a
// 4-byte id.
constexpr std::size_t kAccessListHeader = 4;
constexpr std::size_t kAccessListEntry = 8;
constexpr std::size_t kTagSize = 2;
constexpr std::size_t kPermissionsSize = 2;
constexpr std::size_t kIdSize = 4;
constexpr int kBitsPerByte = 8;
// A list that changes between learning its size and reading it is read again, this often.
constexpr int kAccessListReads = 4;

// Takes the last byte first, so the first byte ends lowest: bytes 02 00 00 00 give 2. The caller
// keeps at + size within `bytes`.
std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t byte = size; byte-- > 0;) {
        value = (value << kBitsPerByte) | static_cast<unsigned char>(bytes[at + byte]);
    }
    return value;
}

// Appends the lowest `size` bytes of `value`, lowest first, and the char cast drops the higher
// bits: 2 with size 4 appends 02 00 00 00.
void PutLittleEndian(std::string& bytes, std::uint32_t value, std::size_t size) {
    for (std::size_t byte = 0; byte < size; ++byte) {
        bytes.push_back(static_cast<char>(value >> (kBitsPerByte * byte)));
    }
}

// An access list read by `read`, as getxattr reads.
std::optional<AccessList> ReadAccessList(const std::function<ssize_t(char*, std::size_t)>& read) {
    for (int attempt = 0; attempt < kAccessListReads; ++attempt) {
        // A null buffer of size 0 asks only for the attribute's length.
        const ssize_t size = read(nullptr, 0);
        if (size >= 0) {
            std::string list(static_cast<std::size_t>(size), '\0');
            const ssize_t got = read(list.data(), list.size());
            if (got >= 0) {
                list.resize(static_cast<std::size_t>(got));
                return ParsedAccessList(list);
            }
        }
        // errno comes from whichever read failed, the size query or the read itself.
        if (errno == ENODATA || errno == ENOTSUP) {
            return AccessList{};
        }
        if (errno != ERANGE) {  // ERANGE: it grew in between
            return std::nullopt;
        }
    }
    // The list changed on every attempt.
    return std::nullopt;
}

}  // namespace

bool HasEntry(const AccessList& list, std::uint16_t tag) {
    // Matches by tag alone, so a named entry counts whatever its id.
    return std::ranges::find(list, tag, &AccessListEntry::tag) != list.end();
}

std::optional<AccessList> ParsedAccessList(std::string_view bytes) {
    if (bytes.empty()) {
        return AccessList{};
    }
    // For example, 28 bytes pass the length check as a header and three entries, and 30 bytes do
    // not.
    if (bytes.size() < kAccessListHeader ||
        (bytes.size() - kAccessListHeader) % kAccessListEntry != 0 ||
        LittleEndian(bytes, 0, kAccessListHeader) != kAccessListVersion) {
        return std::nullopt;
    }
    AccessList list;
    for (std::size_t at = kAccessListHeader; at < bytes.size(); at += kAccessListEntry) {
        list.push_back(
            {static_cast<std::uint16_t>(LittleEndian(bytes, at, kTagSize)),
             static_cast<std::uint16_t>(LittleEndian(bytes, at + kTagSize, kPermissionsSize)),
             LittleEndian(bytes, at + kTagSize + kPermissionsSize, kIdSize)});
    }
    // A list without these three entries cannot stand for a file's permissions.
    if (!HasEntry(list, AccessListEntry::kOwner) ||
        !HasEntry(list, AccessListEntry::kOwningGroup) ||
        !HasEntry(list, AccessListEntry::kOthers)) {
        return std::nullopt;
    }
    return list;
}

std::string EncodedAccessList(const AccessList& list) {
    std::string bytes;
    PutLittleEndian(bytes, kAccessListVersion, kAccessListHeader);
    for (const AccessListEntry& entry : list) {
        PutLittleEndian(bytes, entry.tag, kTagSize);
        PutLittleEndian(bytes, entry.permissions, kPermissionsSize);
        PutLittleEndian(bytes, entry.id, kIdSize);
    }
    return bytes;
}

std::optional<AccessList> AccessListOf(const std::filesystem::path& path) {
    return ReadAccessList([&path](char* into, std::size_t size) {
        return ::getxattr(path.c_str(), kAccessListAttribute, into, size);
    });
}

std::optional<AccessList> AccessListOf(int fd) {
    return ReadAccessList([fd](char* into, std::size_t size) {
        return ::fgetxattr(fd, kAccessListAttribute, into, size);
    });
}

bool PutAccessList(int fd, const AccessList& list) {
    // An empty list removes the attribute. An attribute that is not there, or a file system that
    // keeps none, already means there is no list.
    if (list.empty()) {
        return ::fremovexattr(fd, kAccessListAttribute) == 0 || errno == ENODATA ||
               errno == ENOTSUP;
    }
    const std::string bytes = EncodedAccessList(list);
    return ::fsetxattr(fd, kAccessListAttribute, bytes.data(), bytes.size(), 0) == 0;
}

}  // namespace vrn
