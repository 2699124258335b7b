#pragma once

#include <filesystem>
#include <string>
#include <system_error>

// How a save says why it failed: a std::system_error of the system's error code and a text that
// names what failed.

namespace vrn {

[[noreturn]] inline void ThrowErrno(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

// `path` as a message shows it.
inline std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace vrn
