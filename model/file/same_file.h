#pragma once

#include <filesystem>

namespace vrn {

// Whether `first` and `second` name one file, however each is spelled: relative to the current
// folder or not, with "." and "..", through symbolic links, or as another hard link of it (the
// same device and inode). Where neither names an existing file, they are one when their absolute
// paths, links followed as far as they lead, are; a name of nothing is never an existing file.
bool IsSameFile(const std::filesystem::path& first, const std::filesystem::path& second);

}  // namespace vrn
