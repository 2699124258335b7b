#pragma once

#include <filesystem>
#include <string>

// What stands at a temporary name (temporary_name.h) before a save creates its file there. A save
// always creates its temporary file anew and never writes into what it finds: what an
// interrupted save of this user left is removed, as is anything else the folder lets go; a save
// under way (its file locked) is refused; a file whose lock cannot be seen, and what cannot be
// removed, are stepped around to the next name. Removing a name never changes the file it named.

namespace vrn {

// What was found at a temporary name that could not be created.
struct Obstacle {
    bool inTheWay = false;  // it stays and cannot be removed; else the name may be tried again
    int error = 0;
    std::string what;
};

// Removes what holds the temporary name `path`, unless it is a save under way (throws EBUSY) or a
// file whose lock cannot be seen, which may be one; that, and what cannot be removed, is the
// obstacle returned.
Obstacle ClearSlot(const std::filesystem::path& path);

// Removes a file an interrupted write of this user left at `path`, if there is one.
void RemoveLeftover(const std::filesystem::path& path);

// Whether `path` names the very file open as `fd` (not a file that replaced it).
bool NamesOpenFile(const std::filesystem::path& path, int fd);

}  // namespace vrn
