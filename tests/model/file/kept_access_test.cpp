#include "model/file/kept_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/model/file/access_list.h"

// Who may do what with a saved file, worked out without saving: the old file's mode and access
// list, who saves it, and whether the saved file keeps the old group.

namespace vrn::testing {
namespace {

using Entry = AccessListEntry;

// The old file's owner and group, the saver, the group the saved file gets where it cannot keep
// the old one, and a group and a colleague access lists name.
constexpr uid_t kOwner = 1111;
constexpr gid_t kOldGroup = 2000;
constexpr uid_t kSaver = 4242;
constexpr gid_t kSaversGroup = 100;
constexpr gid_t kNamedGroup = 3000;
constexpr uid_t kColleague = 4322;

struct KeptCase {
    const char* name;
    mode_t mode;  // the old file's; with a list, its group bits are the mask
    std::optional<AccessList> list = AccessList{};
    Saver saver = {kSaver, {kSaversGroup}};
    bool groupKept = false;
    KeptAccess kept{};
};

std::vector<KeptCase> KeptCases() {
    const Saver owner = {kOwner, {kOwner}};
    const Saver member = {kSaver, {kSaversGroup, kOldGroup}};
    const AccessList saverWrites = {
        {Entry::kOwner, 6},       {Entry::kUser, 6, kSaver}, {Entry::kUser, 4, kColleague},
        {Entry::kOwningGroup, 0}, {Entry::kMask, 6},         {Entry::kOthers, 4}};
    AccessList saverWritesSaved = saverWrites;
    saverWritesSaved.back().permissions = 0;
    const AccessList maskLimits = {{Entry::kOwner, 6},
                                   {Entry::kUser, 4, kColleague},
                                   {Entry::kOwningGroup, 6},
                                   {Entry::kMask, 4},
                                   {Entry::kOthers, 6}};
    AccessList maskLimitsSaved = maskLimits;
    maskLimitsSaved[2].permissions = 0;
    maskLimitsSaved[4].permissions = 4;
    const AccessList ownerReads = {
        {Entry::kOwner, 4},       {Entry::kUser, 6, kOwner},       {Entry::kUser, 4, kColleague},
        {Entry::kOwningGroup, 6}, {Entry::kGroup, 6, kNamedGroup}, {Entry::kMask, 6},
        {Entry::kOthers, 6}};
    const AccessList ownerReadsSaved = {
        {Entry::kOwner, 6},       {Entry::kUser, 4, kOwner},       {Entry::kUser, 4, kColleague},
        {Entry::kOwningGroup, 0}, {Entry::kGroup, 4, kNamedGroup}, {Entry::kMask, 6},
        {Entry::kOthers, 4}};
    const AccessList saversGroupWrites = {{Entry::kOwner, 4},
                                          {Entry::kOwningGroup, 0},
                                          {Entry::kGroup, 6, kSaversGroup},
                                          {Entry::kMask, 6},
                                          {Entry::kOthers, 0}};
    AccessList saversGroupWritesSaved = saversGroupWrites;
    saversGroupWritesSaved[0].permissions = 6;
    saversGroupWritesSaved[2].permissions = 4;
    const AccessList maskLimitsSaver = {{Entry::kOwner, 6},
                                        {Entry::kUser, 7, kSaver},
                                        {Entry::kOwningGroup, 4},
                                        {Entry::kMask, 5},
                                        {Entry::kOthers, 0}};
    const AccessList maskLimitsSaverSaved = {{Entry::kOwner, 5},
                                             {Entry::kUser, 7, kSaver},
                                             {Entry::kOwningGroup, 0},
                                             {Entry::kMask, 5},
                                             {Entry::kOthers, 0}};
    const AccessList namedBeforeGroups = {{Entry::kOwner, 6},
                                          {Entry::kUser, 4, kSaver},
                                          {Entry::kOwningGroup, 6},
                                          {Entry::kMask, 6},
                                          {Entry::kOthers, 6}};
    AccessList namedBeforeGroupsSaved = namedBeforeGroups;
    namedBeforeGroupsSaved[0].permissions = 4;
    const AccessList readAndWriteApart = {{Entry::kOwner, 6},
                                          {Entry::kOwningGroup, 4},
                                          {Entry::kGroup, 2, kSaversGroup},
                                          {Entry::kMask, 6},
                                          {Entry::kOthers, 0}};
    return {
        // The saver owns the file.
        {.name = "the owner's file, its group kept",
         .mode = 0640,
         .saver = owner,
         .groupKept = true,
         .kept = {0640, AccessList{}}},
        {.name = "the owner's file of a group it has left",
         .mode = 0640,
         .saver = owner,
         .kept = {0600, AccessList{}}},
        {.name = "the owner's file others read and write, of a group it has left that reads",
         .mode = 0646,
         .saver = owner,
         .kept = {0604, AccessList{}}},
        {.name = "the owner's set-ID bits, its group kept",
         .mode = 06755,
         .saver = owner,
         .groupKept = true,
         .kept = {06755, AccessList{}}},
        {.name = "the owner's set-ID bits, of a group it has left",
         .mode = 06755,
         .saver = owner,
         .kept = {04705, AccessList{}}},
        // Another user's file: the saver becomes the owner.
        {.name = "another user's file others may read and write",
         .mode = 0606,
         .kept = {0600, AccessList{}}},
        {.name = "others read and write, the group reads",
         .mode = 0646,
         .kept = {0604, AccessList{}}},
        {.name = "set-user-ID, set-group-ID and sticky bits",
         .mode = 07646,
         .kept = {01604, AccessList{}}},
        {.name = "a team's file saved by a member",
         .mode = 02660,
         .saver = member,
         .groupKept = true,
         .kept = {02660, AccessList{}}},
        {.name = "a set-group-ID folder of the file's own group keeps it",
         .mode = 0606,
         .groupKept = true,
         .kept = {0606, AccessList{}}},
        {.name = "its owner may only read, others read and write",
         .mode = 0466,
         .kept = {0604, AccessList{}}},
        {.name = "its owner may not open it, others read and write",
         .mode = 0066,
         .kept = {0600, AccessList{}}},
        {.name = "a member saves a file its owner may only read",
         .mode = 0460,
         .saver = member,
         .groupKept = true,
         .kept = {0640, AccessList{}}},
        // Access lists.
        {.name = "a list that lets the saver write",
         .mode = 0664,
         .list = saverWrites,
         .kept = {0660, saverWritesSaved}},
        {.name = "the list's mask limits what the old group had",
         .mode = 0646,
         .list = maskLimits,
         .kept = {0644, maskLimitsSaved}},
        {.name = "a list that names the owner, who may only read, and a group",
         .mode = 0466,
         .list = ownerReads,
         .kept = {0664, ownerReadsSaved}},
        {.name = "a named group the saver is in",
         .mode = 0460,
         .list = saversGroupWrites,
         .kept = {0660, saversGroupWritesSaved}},
        {.name = "the mask limits the saver's named entry",
         .mode = 0650,
         .list = maskLimitsSaver,
         .kept = {0550, maskLimitsSaverSaved}},
        {.name = "the saver's named entry before the groups it is in",
         .mode = 0666,
         .list = namedBeforeGroups,
         .saver = member,
         .groupKept = true,
         .kept = {0466, namedBeforeGroupsSaved}},
        {.name = "groups the saver reads through one and writes through the other",
         .mode = 0660,
         .list = readAndWriteApart,
         .saver = member,
         .groupKept = true,
         .kept = {0660, readAndWriteApart}},
        // What cannot be known goes to no one.
        {.name = "the owner's file whose list cannot be read",
         .mode = 0664,
         .list = std::nullopt,
         .saver = owner,
         .groupKept = true,
         .kept = {0600, std::nullopt}},
        {.name = "another user's file whose list cannot be read",
         .mode = 01666,
         .list = std::nullopt,
         .groupKept = true,
         .kept = {01000, std::nullopt}},
    };
}

TEST(KeptAccessShutOutTest, EachModeAndListGivesTheSavedFileWhatItShould) {
    for (const KeptCase& test : KeptCases()) {
        SCOPED_TRACE(test.name);
        const KeptAccess kept =
            KeptAccessOf({kOwner, kOldGroup, test.mode, test.list}, test.saver, test.groupKept);
        EXPECT_EQ(kept.mode, test.kept.mode)
            << std::oct << "0" << kept.mode << ", not 0" << test.kept.mode;
        EXPECT_EQ(kept.list, test.kept.list);
    }
}

// A saver that gives the saved file the old owner and group (root) gives it all the old file had,
// set-ID bits included; what cannot be known, no one but the owner.
TEST(KeptAccessShutOutTest, TheOldOwnersFileKeepsAllItsAccess) {
    const AccessList namesOthers = {
        {Entry::kOwner, 6},       {Entry::kUser, 6, kColleague},   {Entry::kUser, 0, kSaver},
        {Entry::kOwningGroup, 4}, {Entry::kGroup, 6, kNamedGroup}, {Entry::kMask, 6},
        {Entry::kOthers, 0}};
    const struct {
        const char* name;
        mode_t mode;
        std::optional<AccessList> list;
        KeptAccess kept;
    } cases[] = {
        {"a private file", 0600, AccessList{}, {0600, AccessList{}}},
        {"a file its group and others read", 0644, AccessList{}, {0644, AccessList{}}},
        {"a set-user-ID program", 04755, AccessList{}, {04755, AccessList{}}},
        {"a team's set-group-ID file", 02770, AccessList{}, {02770, AccessList{}}},
        {"others may do more than the owner", 0466, AccessList{}, {0466, AccessList{}}},
        {"a list that names users and groups", 0660, namesOthers, {0660, namesOthers}},
        {"a list that cannot be read", 06754, std::nullopt, {06700, std::nullopt}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const KeptAccess kept = OwnersAccessOf({kOwner, kOldGroup, test.mode, test.list});
        EXPECT_EQ(kept.mode, test.kept.mode)
            << std::oct << "0" << kept.mode << ", not 0" << test.kept.mode;
        EXPECT_EQ(kept.list, test.kept.list);
    }
}

// Someone who may open the file: a user and every group it is in.
struct Person {
    uid_t user;
    std::vector<gid_t> groups;
};

// What `person` may do with a file of `owner`, `group`, `mode` and `list` (empty for none), as
// the system decides, each of reading, writing and executing on its own.
mode_t Allowed(const Person& person, uid_t owner, gid_t group, mode_t mode,
               const AccessList& list) {
    const auto in = [&person](gid_t id) { return std::ranges::count(person.groups, id) > 0; };
    if (person.user == owner) {
        return (mode >> 6) & 07;
    }
    if (list.empty()) {
        return in(group) ? (mode >> 3) & 07 : mode & 07;
    }
    const mode_t mask = (mode >> 3) & 07;
    mode_t rights = 0;
    bool matched = false;
    for (const Entry& entry : list) {
        if (entry.tag == Entry::kUser && entry.id == person.user) {
            return entry.permissions & mask;
        }
        if ((entry.tag == Entry::kOwningGroup && in(group)) ||
            (entry.tag == Entry::kGroup && in(entry.id))) {
            matched = true;
            rights |= entry.permissions;
        }
    }
    return matched ? rights & mask : mode & 07;
}

// The permission bits of a file with `list`, which has a mask.
mode_t ModeOf(const AccessList& list) {
    const auto rights = [&list](std::uint16_t tag) -> mode_t {
        return std::ranges::find(list, tag, &Entry::tag)->permissions;
    };
    return (rights(Entry::kOwner) << 6) | (rights(Entry::kMask) << 3) | rights(Entry::kOthers);
}

// Checks, for each saver, group kept or not, that the saved file opens to no one what the old
// one did not, and to the saver what it did; that its mode says what its list does; and that its
// set-ID bits are the old file's, less those it may not keep.
void ExpectNoOneGetsMore(mode_t mode, const AccessList& list) {
    // The old file's owner in each of the groups it may be in, and others who may open the file.
    const std::vector<Person> people = {
        {kOwner, {kOwner}},       {kOwner, {kOldGroup}},      {kOwner, {kNamedGroup}},
        {kOwner, {kSaversGroup}}, {6666, {kOldGroup}},        {3333, {kNamedGroup}},
        {5555, {kSaversGroup}},   {kColleague, {kColleague}}, {7777, {7777}},
    };
    const std::vector<Saver> savers = {
        {kOwner, {kOwner}},
        {kSaver, {kSaversGroup}},
        {kSaver, {kSaversGroup, kOldGroup}},
        {kSaver, {kSaversGroup, kNamedGroup}},
        {kColleague, {kColleague}},
    };
    for (const Saver& saver : savers) {
        for (const bool groupKept : {true, false}) {
            const KeptAccess kept = KeptAccessOf({kOwner, kOldGroup, mode, list}, saver, groupKept);
            ASSERT_TRUE(kept.list);
            const gid_t group = groupKept ? kOldGroup : kSaversGroup;
            const auto trace = ::testing::Message()
                               << std::oct << "mode 0" << mode << " saved by " << std::dec
                               << saver.user << (groupKept ? ", group kept" : "") << ": 0"
                               << std::oct << kept.mode;
            for (const Person& person : people) {
                if (person.user == saver.user) {
                    continue;
                }
                const mode_t before = Allowed(person, kOwner, kOldGroup, mode, list);
                const mode_t after = Allowed(person, saver.user, group, kept.mode, *kept.list);
                ASSERT_EQ(after & ~before, 0u) << trace << ", to " << std::dec << person.user;
            }
            const Person asSaver = {saver.user, saver.groups};
            ASSERT_EQ(Allowed(asSaver, saver.user, group, kept.mode, *kept.list),
                      Allowed(asSaver, kOwner, kOldGroup, mode, list))
                << trace;
            const mode_t mayKeep =
                (saver.user == kOwner ? S_ISUID : 0) | (groupKept ? S_ISGID : 0) | S_ISVTX;
            ASSERT_EQ(kept.mode & 07000, mode & mayKeep & 07000) << trace;
            if (!kept.list->empty()) {
                ASSERT_EQ(kept.mode & 0777, ModeOf(*kept.list)) << trace;
            }
        }
    }
}

TEST(KeptAccessShutOutTest, NoOneGetsMoreAndTheSaverAsMuchWhateverTheModeOrList) {
    for (mode_t mode = 0; mode <= 07777; ++mode) {
        ExpectNoOneGetsMore(mode, {});
        if (HasFatalFailure()) {
            return;
        }
    }
    // Lists of every kind of entry, each named entry there or not, with permissions drawn the same
    // way in every run.
    std::minstd_rand draw(1);
    for (int list = 0; list < 4096; ++list) {
        AccessList drawn = {{Entry::kOwner, 0},
                            {Entry::kUser, 0, kOwner},
                            {Entry::kUser, 0, kSaver},
                            {Entry::kUser, 0, kColleague},
                            {Entry::kOwningGroup, 0},
                            {Entry::kGroup, 0, kSaversGroup},
                            {Entry::kGroup, 0, kNamedGroup},
                            {Entry::kMask, 0},
                            {Entry::kOthers, 0}};
        std::erase_if(drawn, [&draw](const Entry& entry) {
            return (entry.tag == Entry::kUser || entry.tag == Entry::kGroup) && draw() % 2 == 0;
        });
        for (Entry& entry : drawn) {
            entry.permissions = static_cast<std::uint16_t>(draw() % 8);
        }
        ExpectNoOneGetsMore(ModeOf(drawn), drawn);
        if (HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace
}  // namespace vrn::testing
