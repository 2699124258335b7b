#pragma once

#include <filesystem>
#include <vector>

// Where a save puts its bytes until they replace the target: a temporary file beside it, under a
// name fixed per target and no other target's, so that one an interrupted save left behind is
// found by the next save of the same target. The first name is "." + the file name + ".partial";
// should something there have to stay (temporary_slot.h), the next are tried in turn, the same
// way by every writer of the target. A name too long for the folder is shortened.

namespace vrn {

// The folder `file` is in: "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& file);

// The names a temporary file of `target`, whose links are followed already, may take, in the
// order they are tried.
std::vector<std::filesystem::path> TemporaryPathsBeside(const std::filesystem::path& target);

}  // namespace vrn
