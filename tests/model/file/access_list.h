#pragma once

#include <sys/xattr.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>

#include "model/file/access_list.h"

// Access lists put on files and folders by tests, and shown in their failures.

namespace vrn {

inline void PrintTo(const AccessListEntry& entry, std::ostream* out) {
    *out << "{tag " << entry.tag << ", permissions " << entry.permissions << ", id " << entry.id
         << "}";
}

}  // namespace vrn

namespace vrn::testing {

inline constexpr const char* kAccessAttribute = "system.posix_acl_access";
inline constexpr const char* kDefaultAttribute = "system.posix_acl_default";

// 0 when `path` took `list` (of a file or, as `attribute`, a folder's default), else errno.
inline int SetAccessList(const std::filesystem::path& path, const AccessList& list,
                         const char* attribute = kAccessAttribute) {
    const std::string bytes = EncodedAccessList(list);
    return ::setxattr(path.c_str(), attribute, bytes.data(), bytes.size(), 0) == 0 ? 0 : errno;
}

}  // namespace vrn::testing
