#include "model/file/kept_access.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>

namespace vrn {

namespace {

constexpr mode_t kEntryRights = 07;  // read, write, execute
// How far the owner's and the group's permissions sit from the others' in a mode.
constexpr int kOwnerShift = 6;
constexpr int kGroupShift = 3;

bool InGroup(const Saver& saver, gid_t group) {
    return std::ranges::find(saver.groups, group) != saver.groups.end();
}

// The entry of `tag` in `list`, which has one (ParsedAccessList, ClassesOf).
AccessListEntry& EntryOf(AccessList& list, std::uint16_t tag) {
    return *std::ranges::find(list, tag, &AccessListEntry::tag);
}

// What the entry of `tag` in `list` gives: everything where there is none (a list without a mask).
mode_t RightsAt(const AccessList& list, std::uint16_t tag) {
    const auto entry = std::ranges::find(list, tag, &AccessListEntry::tag);
    return entry == list.end() ? kEntryRights : entry->permissions;
}

// The access list without named entries that allows what `mode` allows.
AccessList ClassesOf(mode_t mode) {
    const auto rights = [mode](int shift) {
        return static_cast<std::uint16_t>((mode >> shift) & kEntryRights);
    };
    return {{AccessListEntry::kOwner, rights(kOwnerShift)},
            {AccessListEntry::kOwningGroup, rights(kGroupShift)},
            {AccessListEntry::kOthers, rights(0)}};
}

// The permission bits of a file with `list`: the group's are the mask where there is one.
mode_t PermissionsOf(const AccessList& list) {
    const std::uint16_t group = HasEntry(list, AccessListEntry::kMask)
                                    ? AccessListEntry::kMask
                                    : AccessListEntry::kOwningGroup;
    return (RightsAt(list, AccessListEntry::kOwner) << kOwnerShift) |
           (RightsAt(list, group) << kGroupShift) | RightsAt(list, AccessListEntry::kOthers);
}

// What `saver` could do with a file of `owner` and `group` that has `list`, looked up in the
// system's order: the owner's entry, a named entry for the saver, the groups it is in, others.
// A saver in several of the groups may read through one and write through another: it gets all
// they give.
mode_t RightsOf(const Saver& saver, uid_t owner, gid_t group, const AccessList& list) {
    if (saver.user == owner) {
        return RightsAt(list, AccessListEntry::kOwner);
    }
    const mode_t mask = RightsAt(list, AccessListEntry::kMask);
    for (const AccessListEntry& entry : list) {
        if (entry.tag == AccessListEntry::kUser && entry.id == saver.user) {
            return entry.permissions & mask;
        }
    }
    bool member = false;
    mode_t rights = 0;
    for (const AccessListEntry& entry : list) {
        if ((entry.tag == AccessListEntry::kOwningGroup && InGroup(saver, group)) ||
            (entry.tag == AccessListEntry::kGroup && InGroup(saver, entry.id))) {
            member = true;
            rights |= entry.permissions;
        }
    }
    return member ? rights & mask : RightsAt(list, AccessListEntry::kOthers);
}

void ShutOutOldGroup(AccessList& list) {
    AccessListEntry& owning = EntryOf(list, AccessListEntry::kOwningGroup);
    const mode_t group = owning.permissions & RightsAt(list, AccessListEntry::kMask);
    owning.permissions = 0;
    EntryOf(list, AccessListEntry::kOthers).permissions &= group;
}

// Whether the old owner, no longer the owner, may fall under `entry`.
bool MayBeOldOwners(const AccessListEntry& entry, uid_t oldOwner) {
    return (entry.tag == AccessListEntry::kUser && entry.id == oldOwner) ||
           entry.tag == AccessListEntry::kOwningGroup || entry.tag == AccessListEntry::kGroup ||
           entry.tag == AccessListEntry::kOthers;
}

}  // namespace

KeptAccess KeptAccessOf(const OldAccess& old, const Saver& saver, bool groupKept) {
    const bool sameOwner = saver.user == old.owner;
    mode_t special = old.mode & (S_ISUID | S_ISGID | S_ISVTX);
    if (!sameOwner) {
        special &= ~S_ISUID;
    }
    if (!groupKept) {
        special &= ~S_ISGID;
    }
    if (!old.list) {
        return {special | (sameOwner ? old.mode & S_IRWXU : 0), std::nullopt};
    }
    AccessList list = old.list->empty() ? ClassesOf(old.mode) : *old.list;
    const mode_t saverRights = RightsOf(saver, old.owner, old.group, list);
    if (!groupKept) {
        ShutOutOldGroup(list);
    }
    if (!sameOwner) {
        AccessListEntry& owner = EntryOf(list, AccessListEntry::kOwner);
        const mode_t oldOwnerRights = owner.permissions;
        for (AccessListEntry& entry : list) {
            if (MayBeOldOwners(entry, old.owner)) {
                entry.permissions &= oldOwnerRights;
            }
        }
        owner.permissions = static_cast<std::uint16_t>(saverRights);
    }
    return {special | PermissionsOf(list), old.list->empty() ? AccessList{} : list};
}

KeptAccess OwnersAccessOf(const OldAccess& old) {
    const KeptAccess all = {old.mode, old.list};
    return old.list ? all : WithoutList(all);
}

KeptAccess WithoutList(const KeptAccess& kept) {
    return {kept.mode & ~(S_IRWXG | S_IRWXO), std::nullopt};
}

}  // namespace vrn
