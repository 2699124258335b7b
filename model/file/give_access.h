#pragma once

#include <sys/types.h>

#include <filesystem>

// Who may read and write a save's temporary file, and so the saved file, step by step: created
// for its owner alone where it replaces a file, it keeps that file's group, then gets what
// KeptAccessOf (kept_access.h) leaves of its access list and permissions, in this order: a
// change of group may take the set-group-ID bit away, an access list sets the group permissions
// from its mask, and permissions set after the list change only its mask. Where the list cannot be
// given, neither group nor others get any permission. Where another user owns the file and the
// saver may give files away and then set their permissions (root), the temporary file is left
// with the old owner's permissions alone, given the old owner and group, then all the old file's
// access list and permissions (OwnersAccessOf), set-ID bits last: giving a file away takes them.
// Each step gives the file no more than the saved file is to have. A new file gets what the umask
// or the folder's default access list leave of a new file's mode.

namespace vrn {

// The mode a temporary file of `target` is created with: for its owner alone where `target`
// exists, else that of any new file.
mode_t CreationModeFor(const std::filesystem::path& target);

// Gives the temporary file open as `fd`, at `temporary`, its access in place of `target`, and
// returns the permissions given; 0 where `target` is gone (the file keeps what it was created
// with, private should the target have gone meanwhile). Throws when the file does not take them.
mode_t GiveAccess(int fd, const std::filesystem::path& temporary,
                  const std::filesystem::path& target);

// The first write by a process without the right to keep them takes away the set-user-ID bit, and
// the set-group-ID bit with group execution: once the bytes are in, the file open as `fd` is given
// the permissions it was `given` again, no more than it had before the write.
void GiveSetIdBitsAgain(int fd, mode_t given, const std::filesystem::path& temporary);

}  // namespace vrn
