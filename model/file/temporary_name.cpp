#include "model/file/temporary_name.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/file/fnv1a_hash.h"

namespace vrn {

namespace {

namespace fs = std::filesystem;

// The names a temporary file of one target may take, tried in order: a name something else
// holds that cannot be removed is stepped around, the same way by every writer of the target.
// One digit each, so that the names of different targets cannot meet (TemporaryName).
constexpr int kTemporaryNames = 4;
static_assert(kTemporaryNames <= 10);
// The longest file name a folder holds.
constexpr std::size_t kNameMax = NAME_MAX;
constexpr int kHexDigits = 16;
constexpr int kBitsPerHexDigit = 4;

// The hash of a file name in hex digits, the same in every run and every program.
std::string StableHash(std::string_view bytes) {
    std::uint64_t hash = Fnv1aHash(bytes);
    std::string digits(kHexDigits, '0');
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        *digit = "0123456789abcdef"[hash & 0xF];
        hash >>= kBitsPerHexDigit;
    }
    return digits;
}

// "." + name + ".partial" for the first temporary name, "." + name + ".partial~N" for the next.
// A name that would pass the system's limit keeps its beginning, cut at a character boundary,
// then ".partial~", a hash of the whole name and "~N". Different targets never share a name
// (a hash collision aside): only first names end in ".partial", only the next in "l~N", only the
// shortened in a hex digit and "~N", and each form's end is of a fixed length.
std::string TemporaryName(const std::string& name, int index) {
    const std::string plain =
        "." + name + ".partial" + (index == 0 ? "" : "~" + std::to_string(index));
    if (plain.size() <= kNameMax) {
        return plain;
    }
    const std::string end = ".partial~" + StableHash(name) + "~" + std::to_string(index);
    std::size_t kept = kNameMax - 1 - end.size();
    while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) {
        --kept;  // a UTF-8 continuation byte
    }
    return "." + name.substr(0, kept) + end;
}

}  // namespace

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

std::vector<fs::path> TemporaryPathsBeside(const fs::path& target) {
    std::vector<fs::path> paths;
    for (int index = 0; index < kTemporaryNames; ++index) {
        paths.push_back(FolderOf(target) / TemporaryName(target.filename().string(), index));
    }
    return paths;
}

}  // namespace vrn
