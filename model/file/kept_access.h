#pragma once

#include <sys/types.h>

#include <optional>
#include <vector>

#include "model/file/access_list.h"

namespace vrn {

// Who may do what with a file before a save: its owner, group, permission bits (07777; the group's
// are the mask where it has an access list) and access list (empty when it has none, nullopt when
// it cannot be read or is of a layout not known here).
struct OldAccess {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    std::optional<AccessList> list;
};

// The user who saves, and every group it is in: its own and the others.
struct Saver {
    uid_t user = 0;
    std::vector<gid_t> groups;
};

// What the saved file is given: its permission bits, and the access list to put (empty to take
// away one a folder's default gave the new file; nullopt when none is to be given).
struct KeptAccess {
    mode_t mode = 0;
    std::optional<AccessList> list;

    bool operator==(const KeptAccess&) const = default;
};

// Who may do what with the file `saver` saves in place of one with `old`, where the saved file
// keeps the old group (`groupKept`) or does not (it then has the saver's group, or the folder's).
// No one may do more than before, and the saver, who owns the saved file, as much as before:
// - The set-user-ID bit stays only when the saver owned the file, the set-group-ID bit only where
//   the group is kept (and the system takes it away from a saver outside that group).
// - A group that cannot be kept is shut out: the file's new group gets nothing, and others, among
//   whom the old group's members are now, no more than both others and that group had (with an
//   access list, what its entry and the mask both gave). Named entries and the mask stay.
// - A saver that did not own the file gets, as its owner, what it could do before: through a
//   named entry for it, else the groups it is in (all they give together), else as one of
//   others; named entries and groups through the mask. The old owner falls among the group's
//   members, named users or others, and which is not known: every entry it may fall under (the
//   owning group's, named groups', others', and its own named entry, shadowed so far by the
//   owner's) gives no more than the old owner had.
// - What cannot be known goes to no one: with a list that cannot be read, the group, others and a
//   new owner get nothing.
KeptAccess KeptAccessOf(const OldAccess& old, const Saver& saver, bool groupKept);

// Who may do what with the file a saver gives the old owner and group: all they could do with
// the old file, set-ID bits included; with a list that cannot be read, the owner alone.
KeptAccess OwnersAccessOf(const OldAccess& old);

// What the saved file is given where its access list cannot be: the owner's permissions alone.
KeptAccess WithoutList(const KeptAccess& kept);

}  // namespace vrn
