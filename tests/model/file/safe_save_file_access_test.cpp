#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "model/file/descriptor.h"
#include "model/file/safe_save_file.h"
#include "tests/model/file/access_list.h"
#include "tests/model/file/file_fixture.h"
#include "tests/support/capabilities.h"
#include "tests/support/private_mounts.h"
#include "tests/support/save_in_child.h"

// Who may read and write a file after a save: no one who could not before.

namespace vrn::testing {
namespace {

namespace fs = std::filesystem;

// A group a shared file belongs to, and a colleague its access list names.
constexpr gid_t kTeam = 4321;
constexpr uid_t kColleague = 4322;

struct stat StatusOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status;
}

uid_t OwnerOf(const fs::path& path) {
    return StatusOf(path).st_uid;
}

gid_t GroupOf(const fs::path& path) {
    return StatusOf(path).st_gid;
}

// The file another user saves, the groups that user is in besides its own, and the file saved.
struct SharedFile {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
    AccessList list;
    std::vector<gid_t> saverGroups;
    gid_t savedGroup;
    mode_t savedMode;
    AccessList savedList;
};

using SafeSaveAccessTest = FileFixture;

TEST_F(SafeSaveAccessTest, ASaveByAnotherUserKeepsWhoMayReadAndWriteTheFile) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can act as a second user (" << kNobody << ")";
    }
    const AccessList colleagueReads = {{AccessListEntry::kOwner, 6},
                                       {AccessListEntry::kUser, 6, kNobody},
                                       {AccessListEntry::kUser, 4, kColleague},
                                       {AccessListEntry::kOwningGroup, 4},
                                       {AccessListEntry::kMask, 6},
                                       {AccessListEntry::kOthers, 0}};
    const AccessList ownColleagueReads = {{AccessListEntry::kOwner, 6},
                                          {AccessListEntry::kUser, 4, kColleague},
                                          {AccessListEntry::kOwningGroup, 4},
                                          {AccessListEntry::kMask, 4},
                                          {AccessListEntry::kOthers, 0}};
    AccessList ownGroupLeft = ownColleagueReads;
    ownGroupLeft[2].permissions = 0;
    const std::vector<SharedFile> cases = {
        {"a team's file saved by a member", 0, kTeam, 0660, {}, {kTeam}, kTeam, 0660, {}},
        {"a file its list lets a colleague read, saved by a member",
         0,
         kTeam,
         0660,
         colleagueReads,
         {kTeam},
         kTeam,
         0660,
         colleagueReads},
        // The saver cannot give the new file the old group: that group's members lose their
        // access, and the saver's own group gets none.
        {"the saver's own file of a group it has left",
         kNobody,
         kTeam,
         0640,
         {},
         {},
         kNobody,
         0600,
         {}},
        {"the same with a list that lets a colleague read",
         kNobody,
         kTeam,
         0640,
         ownColleagueReads,
         {},
         kNobody,
         0640,
         ownGroupLeft},
    };
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    for (const SharedFile& test : cases) {
        SCOPED_TRACE(test.name);
        const fs::path target = folder / "matrix.vrn";
        fs::remove(target);
        WriteBytes(target, "old");
        ASSERT_EQ(::chown(target.c_str(), test.owner, test.group), 0);
        ASSERT_EQ(::chmod(target.c_str(), test.mode), 0);
        if (!test.list.empty()) {
            const int error = SetAccessList(target, test.list);
            if (error == ENOTSUP) {
                GTEST_SKIP() << "the file system of " << folder << " keeps no access lists";
            }
            ASSERT_EQ(error, 0);
            ASSERT_EQ(AccessListOf(target), test.list);
        }

        const std::optional<std::string> result =
            InChild([&] { return BecomeUser(kNobody, test.saverGroups); },
                    [&] { return SaveBytes(target, "new"); });
        if (!result) {
            GTEST_SKIP() << "this system does not let root become user " << kNobody;
        }
        EXPECT_EQ(*result, "saved");
        EXPECT_EQ(ReadBytes(target), "new");
        EXPECT_EQ(GroupOf(target), test.savedGroup);
        EXPECT_EQ(ModeOf(target), test.savedMode) << std::oct << ModeOf(target);
        EXPECT_EQ(AccessListOf(target), test.savedList);
    }
}

TEST_F(SafeSaveAccessTest, TheFolderDefaultAccessListGoesToNewFilesOnly) {
    const fs::path old = folder / "old.vrn";
    WriteBytes(old, "old");
    ASSERT_EQ(::chmod(old.c_str(), 0640), 0);
    const AccessList folderDefault = {{AccessListEntry::kOwner, 7},
                                      {AccessListEntry::kUser, 6, kColleague},
                                      {AccessListEntry::kOwningGroup, 5},
                                      {AccessListEntry::kMask, 7},
                                      {AccessListEntry::kOthers, 0}};
    const int error = SetAccessList(folder, folderDefault, kDefaultAttribute);
    if (error == ENOTSUP) {
        GTEST_SKIP() << "the file system of " << folder << " keeps no access lists";
    }
    ASSERT_EQ(error, 0);

    const fs::path target = folder / "new.vrn";
    EXPECT_EQ(SaveBytes(target, "new"), "saved");
    // The folder's default, less what a new file's mode leaves out: execution.
    const AccessList expected = {{AccessListEntry::kOwner, 6},
                                 {AccessListEntry::kUser, 6, kColleague},
                                 {AccessListEntry::kOwningGroup, 5},
                                 {AccessListEntry::kMask, 6},
                                 {AccessListEntry::kOthers, 0}};
    EXPECT_EQ(AccessListOf(target), expected);
    EXPECT_EQ(ModeOf(target), 0660u);

    // A file that had no list gets none: the colleague did not read it before.
    EXPECT_EQ(SaveBytes(old, "new"), "saved");
    EXPECT_EQ(AccessListOf(old), AccessList{});
    EXPECT_EQ(ModeOf(old), 0640u);
}

// A write takes the set-ID bits away unless the writer may keep them, as root may: as root, the
// save runs as another user.
TEST_F(SafeSaveAccessTest, TheSaversOwnFileKeepsItsSetIdBits) {
    const bool asRoot = ::geteuid() == 0;
    const uid_t saver = asRoot ? kNobody : ::geteuid();
    const gid_t group = asRoot ? kNobody : ::getegid();
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const fs::path target = folder / "matrix.vrn";
    for (const mode_t mode : {04700, 02770, 06755}) {
        SCOPED_TRACE(::testing::Message() << std::oct << "0" << mode);
        fs::remove(target);
        WriteBytes(target, "old");
        ASSERT_EQ(::chown(target.c_str(), saver, group), 0);
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);

        const std::optional<std::string> result =
            asRoot ? InChild([] { return BecomeUser(kNobody); },
                             [&] { return SaveBytes(target, "new"); })
                   : SaveBytes(target, "new");
        if (!result) {
            GTEST_SKIP() << "this system does not let root become user " << kNobody;
        }
        EXPECT_EQ(*result, "saved");
        EXPECT_EQ(ReadBytes(target), "new");
        EXPECT_EQ(ModeOf(target), mode) << std::oct << "0" << ModeOf(target);
    }
}

// Someone a test acts as: a user and its group.
struct Person {
    const char* name;
    uid_t user;
    gid_t group;
};

// A shared file's owner and group, the folder's group, and the saver, who is in none of them
// unless a case says so.
constexpr uid_t kOwner = 1111;
constexpr gid_t kOldGroup = 2000;
constexpr gid_t kFolderGroup = 3000;
constexpr Person kSaver = {"the saver", 4242, 100};
constexpr Person kRoot = {"root", 0, 0};

// Those a save must not open the file to; the first is a member of the file's group. The owner
// becomes one of them once the saver owns the file; where the saver owned it already, kOwner is
// one more outsider.
constexpr Person kLookers[] = {
    {"a member of the file's group", 6666, kOldGroup},
    {"a member of the saver's group", 5555, kSaver.group},
    {"a member of the folder's group", 3333, kFolderGroup},
    {"a colleague the access list names", kColleague, kColleague},
    {"a stranger", 7777, 7777},
    {"the owner, a member of the file's group", kOwner, kOldGroup},
    {"the owner, not in the file's group", kOwner, kOwner},
};
constexpr std::size_t kLookerCount = std::size(kLookers);

// What `person`, also in `groups`, may do with the file at `path`, found by opening it: "rw",
// "r-", "-w" or "--"; "?" where opening fails for another reason than a refusal.
std::string AccessOf(const Person& person, const fs::path& path,
                     const std::vector<gid_t>& groups = {}) {
    const std::optional<std::string> access =
        InChild([&] { return BecomeUser(person.user, person.group, groups); },
                [&] {
                    std::string access;
                    for (const auto& [how, allowed] :
                         {std::pair{O_RDONLY, 'r'}, std::pair{O_WRONLY, 'w'}}) {
                        const Descriptor opened(::open(path.c_str(), how | O_NOCTTY | O_CLOEXEC));
                        access += opened.valid() ? allowed : errno == EACCES ? '-' : '?';
                    }
                    return access;
                });
    return access.value_or("not " + std::string(person.name));
}

// What each of kLookers may do with a file.
using Accesses = std::array<std::string, kLookerCount>;

Accesses AccessesOf(const fs::path& path) {
    Accesses accesses;
    for (std::size_t looker = 0; looker < kLookerCount; ++looker) {
        accesses[looker] = AccessOf(kLookers[looker], path);
    }
    return accesses;
}

// Whether `after` allows nothing that `before` did not.
bool Within(const std::string& after, const std::string& before) {
    return after.size() == 2 && before.size() == 2 && (after[0] == '-' || before[0] == 'r') &&
           (after[1] == '-' || before[1] == 'w');
}

// A file the saver may write, its folder, and what the save makes of it. The file belongs to
// `owner` and kOldGroup; the saver is in its own group, and in the file's group only where
// `saverInGroup`.
struct ShutOutCase {
    const char* name;
    mode_t mode;        // set before the list, which then sets the group's and others' bits
    AccessList list{};  // none when empty
    uid_t owner = kOwner;
    Person saver = kSaver;
    std::vector<int> saverLacks{};  // capabilities root saves without (CAP_CHOWN, ...)
    bool saverInGroup = false;
    gid_t folderGroup = 0;       // a set-group-ID folder of this group; 0 for a plain folder
    AccessList folderDefault{};  // the folder's default access list; none when empty
    bool ownerKept = false;      // else the saver owns the saved file
    gid_t savedGroup = kSaver.group;
    mode_t savedMode = 0;
    AccessList savedList{};
    const char* memberBefore = "--";  // what the member of the file's group may do
    const char* memberAfter = "--";
};

// Whether `test` needs access lists.
bool NeedsLists(const ShutOutCase& test) {
    return !test.list.empty() || !test.folderDefault.empty();
}

// A folder's default access list that opens new files to the file's group, one of its members and
// others.
AccessList OpensToTheGroup() {
    return {{AccessListEntry::kOwner, 7},       {AccessListEntry::kUser, 6, kLookers[0].user},
            {AccessListEntry::kOwningGroup, 7}, {AccessListEntry::kGroup, 6, kOldGroup},
            {AccessListEntry::kMask, 7},        {AccessListEntry::kOthers, 6}};
}

// The saves of a file whose group the saver may not be in. Where the saver is not, that group's
// members become others: others get no more than the old group had, and the file's new group,
// the saver's or the set-group-ID folder's, gets nothing.
std::vector<ShutOutCase> ShutOutCases() {
    const AccessList saverWrites = {{AccessListEntry::kOwner, 6},
                                    {AccessListEntry::kUser, 6, kSaver.user},
                                    {AccessListEntry::kUser, 4, kColleague},
                                    {AccessListEntry::kOwningGroup, 0},
                                    {AccessListEntry::kMask, 6},
                                    {AccessListEntry::kOthers, 4}};
    AccessList saverWritesSaved = saverWrites;
    saverWritesSaved.back().permissions = 0;
    const AccessList maskLimits = {{AccessListEntry::kOwner, 6},
                                   {AccessListEntry::kUser, 4, kColleague},
                                   {AccessListEntry::kOwningGroup, 6},
                                   {AccessListEntry::kMask, 4},
                                   {AccessListEntry::kOthers, 6}};
    const AccessList maskLimitsSaved = {{AccessListEntry::kOwner, 6},
                                        {AccessListEntry::kUser, 4, kColleague},
                                        {AccessListEntry::kOwningGroup, 0},
                                        {AccessListEntry::kMask, 4},
                                        {AccessListEntry::kOthers, 4}};
    // The owner's named entry counts once the owner's own entry is the saver's.
    const AccessList ownerReads = {{AccessListEntry::kOwner, 4},
                                   {AccessListEntry::kUser, 6, kOwner},
                                   {AccessListEntry::kUser, 4, kColleague},
                                   {AccessListEntry::kOwningGroup, 6},
                                   {AccessListEntry::kGroup, 6, kFolderGroup},
                                   {AccessListEntry::kMask, 6},
                                   {AccessListEntry::kOthers, 6}};
    const AccessList ownerReadsSaved = {{AccessListEntry::kOwner, 6},
                                        {AccessListEntry::kUser, 4, kOwner},
                                        {AccessListEntry::kUser, 4, kColleague},
                                        {AccessListEntry::kOwningGroup, 0},
                                        {AccessListEntry::kGroup, 4, kFolderGroup},
                                        {AccessListEntry::kMask, 6},
                                        {AccessListEntry::kOthers, 4}};
    return {
        {.name = "another user's file that others may read and write",
         .mode = 0606,
         .savedMode = 0600},
        {.name = "the same in a set-group-ID folder",
         .mode = 0606,
         .folderGroup = kFolderGroup,
         .savedGroup = kFolderGroup,
         .savedMode = 0600},
        {.name = "the saver's own file of a group it has left",
         .mode = 0604,
         .owner = kSaver.user,
         .savedMode = 0600},
        {.name = "others read and write, the group reads",
         .mode = 0646,
         .savedMode = 0604,
         .memberBefore = "r-",
         .memberAfter = "r-"},
        {.name = "set-user-ID, set-group-ID and sticky bits",
         .mode = 07646,
         .savedMode = 01604,
         .memberBefore = "r-",
         .memberAfter = "r-"},
        {.name = "a team's file saved by a member",
         .mode = 02660,
         .saverInGroup = true,
         .savedGroup = kOldGroup,
         .savedMode = 02660,
         .memberBefore = "rw",
         .memberAfter = "rw"},
        {.name = "a set-group-ID folder of the file's own group keeps it",
         .mode = 0606,
         .folderGroup = kOldGroup,
         .savedGroup = kOldGroup,
         .savedMode = 0606},
        {.name = "a list that lets the saver write",
         .mode = 0604,
         .list = saverWrites,
         .savedMode = 0660,
         .savedList = saverWritesSaved},
        {.name = "the same list in a set-group-ID folder",
         .mode = 0604,
         .list = saverWrites,
         .folderGroup = kFolderGroup,
         .savedGroup = kFolderGroup,
         .savedMode = 0660,
         .savedList = saverWritesSaved},
        {.name = "the list's mask limits what the old group had",
         .mode = 0646,
         .list = maskLimits,
         .savedMode = 0644,
         .savedList = maskLimitsSaved,
         .memberBefore = "r-",
         .memberAfter = "r-"},
        {.name = "a folder default list that names the file's group and one of its members",
         .mode = 0606,
         .folderDefault = OpensToTheGroup(),
         .savedMode = 0600},
        // The saver becomes the owner; the owner falls among the group's members or others, and
        // whatever it may fall under gives no more than it had.
        {.name = "a file its owner may only read, others read and write",
         .mode = 0466,
         .savedMode = 0604,
         .memberBefore = "rw",
         .memberAfter = "r-"},
        {.name = "a file its owner may not open, others read and write",
         .mode = 0066,
         .savedMode = 0600,
         .memberBefore = "rw"},
        {.name = "a member saves a file its owner may only read",
         .mode = 0460,
         .saverInGroup = true,
         .savedGroup = kOldGroup,
         .savedMode = 0640,
         .memberBefore = "rw",
         .memberAfter = "r-"},
        {.name = "a list that names the owner, who may only read, and a group",
         .mode = 0466,
         .list = ownerReads,
         .savedMode = 0664,
         .savedList = ownerReadsSaved,
         .memberBefore = "rw",
         .memberAfter = "r-"},
    };
}

// Root's save of another user's file of `mode` and `list`, which keeps it whole: that user's,
// of its group, with its permissions, set-ID bits and list. The member of the file's group may do
// `member` before and after.
ShutOutCase KeptByRoot(const char* name, mode_t mode, const char* member,
                       const AccessList& list = {}) {
    return {.name = name,
            .mode = mode,
            .list = list,
            .saver = kRoot,
            .ownerKept = true,
            .savedGroup = kOldGroup,
            .savedMode = mode,
            .savedList = list,
            .memberBefore = member,
            .memberAfter = member};
}

// Root's saves of other users' files keep them whole. Root that may not give the file away, or
// then set its permissions, saves as anyone else does, as does root saving its own file.
std::vector<ShutOutCase> RootSaveCases() {
    const AccessList namesOthers = {{AccessListEntry::kOwner, 6},
                                    {AccessListEntry::kUser, 6, kColleague},
                                    {AccessListEntry::kUser, 0, kLookers[0].user},
                                    {AccessListEntry::kOwningGroup, 4},
                                    {AccessListEntry::kGroup, 6, kFolderGroup},
                                    {AccessListEntry::kMask, 6},
                                    {AccessListEntry::kOthers, 0}};
    return {
        KeptByRoot("root saves another user's private file", 0600, "--"),
        KeptByRoot("root saves a file its group and others read", 0644, "r-"),
        KeptByRoot("root saves a set-user-ID program", 04755, "r-"),
        KeptByRoot("root saves a team's set-group-ID file", 02770, "rw"),
        KeptByRoot("root saves a file whose list names users and groups", 0660, "--", namesOthers),
        [] {
            ShutOutCase test = KeptByRoot(
                "root saves a file without a list in a folder whose default list opens new files",
                0640, "r-");
            test.folderDefault = OpensToTheGroup();
            return test;
        }(),
        {.name = "root saves its own file",
         .mode = 0640,
         .owner = kRoot.user,
         .saver = kRoot,
         .savedGroup = kOldGroup,
         .savedMode = 0640,
         .memberBefore = "r-",
         .memberAfter = "r-"},
        {.name = "root that may not give files away",
         .mode = 0600,
         .saver = kRoot,
         .saverLacks = {CAP_CHOWN},
         .savedGroup = kRoot.group,
         .savedMode = 0},
        {.name = "root that may not set the permissions of another user's file",
         .mode = 0600,
         .saver = kRoot,
         .saverLacks = {CAP_FOWNER},
         .savedGroup = kOldGroup,
         .savedMode = 0},
    };
}

class SafeSaveShutOutTest : public FileFixture {
protected:
    // Saves each of `cases` in a folder made under `root`, as its saver, and looks at who may read
    // and write the file before the save, at both of its stops, and after it.
    void SaveEach(const fs::path& root, const std::vector<ShutOutCase>& cases) {
        for (const ShutOutCase& test : cases) {
            SCOPED_TRACE(test.name);
            const fs::path shared = root / "shared";
            fs::remove_all(shared);
            fs::create_directory(shared);
            ASSERT_EQ(::chown(shared.c_str(), 0, test.folderGroup), 0);
            ASSERT_EQ(::chmod(shared.c_str(), test.folderGroup != 0 ? 02777 : 0777), 0);
            const fs::path target = shared / "matrix.vrn";
            WriteBytes(target, "old");
            ASSERT_EQ(::chown(target.c_str(), test.owner, kOldGroup), 0);
            ASSERT_EQ(::chmod(target.c_str(), test.mode), 0);
            if (!test.list.empty()) {
                ASSERT_EQ(SetAccessList(target, test.list), 0);
            }
            // Set once the file is there: the folder's default list goes to new files only.
            if (!test.folderDefault.empty()) {
                ASSERT_EQ(SetAccessList(shared, test.folderDefault, kDefaultAttribute), 0);
            }
            SaveAndLook(test, target);
        }
    }

    // A file "old" of kOwner and kOldGroup with `mode`, in the test's folder, which anyone may
    // write.
    fs::path SharedMatrix(mode_t mode) const {
        const fs::path target = folder / "matrix.vrn";
        EXPECT_EQ(::chmod(folder.c_str(), 0777), 0);
        WriteBytes(target, "old");
        EXPECT_EQ(::chown(target.c_str(), kOwner, kOldGroup), 0);
        EXPECT_EQ(::chmod(target.c_str(), mode), 0);
        return target;
    }

    // Saves `document` to `target` as the program does, in a child as `saver`: "saved", or why
    // not.
    static std::string SaveDocumentAs(const Person& saver, VRN_Matrix& document,
                                      const fs::path& target) {
        const std::optional<std::string> result =
            InChild([&] { return BecomeUser(saver.user, saver.group, {}); },
                    [&] {
                        try {
                            SaveTo(document, target);
                            return std::string("saved");
                        } catch (const std::exception& error) {
                            return std::string(error.what());
                        }
                    });
        return result.value_or("not " + std::string(saver.name));
    }

private:
    void SaveAndLook(const ShutOutCase& test, const fs::path& target) {
        const std::vector<gid_t> saverGroups =
            test.saverInGroup ? std::vector<gid_t>{kOldGroup} : std::vector<gid_t>{};
        const auto saverAccess = [&](const fs::path& path) {
            return AccessOf(test.saver, path, saverGroups);
        };
        const Accesses before = AccessesOf(target);
        const std::string saverBefore = saverAccess(target);
        EXPECT_EQ(before[0], test.memberBefore);
        const fs::path temporary = SafeSaveFile::TemporaryPathFor(target);
        // Where the save stops: with its temporary file as created, and as given its access.
        std::vector<Accesses> stops;
        std::vector<std::string> saverStops;
        const std::optional<std::string> result = InChild(
            [&] {
                return BecomeUser(test.saver.user, test.saver.group, saverGroups) &&
                       DropCapabilities(test.saverLacks);
            },
            [&] { return SaveBytes(target, "new", StopHere, StopHere); },
            [&] {
                stops.push_back(AccessesOf(temporary));
                saverStops.push_back(saverAccess(temporary));
            });
        ASSERT_TRUE(result) << "the saver's child was not set up";
        EXPECT_EQ(*result, "saved");
        ASSERT_EQ(stops.size(), 2u);
        EXPECT_EQ(ReadBytes(target), "new");
        EXPECT_EQ(OwnerOf(target), test.ownerKept ? test.owner : test.saver.user);
        EXPECT_EQ(GroupOf(target), test.savedGroup);
        EXPECT_EQ(ModeOf(target), test.savedMode)
            << std::oct << "0" << ModeOf(target) << ", not 0" << test.savedMode;
        EXPECT_EQ(AccessListOf(target), test.savedList);
        const Accesses after = AccessesOf(target);
        EXPECT_EQ(after[0], test.memberAfter);
        for (std::size_t looker = 0; looker < kLookerCount; ++looker) {
            SCOPED_TRACE(kLookers[looker].name);
            // The temporary file is created for the saver alone, then given what the saved file
            // has.
            EXPECT_EQ(stops[0][looker], "--");
            EXPECT_EQ(stops[1][looker], after[looker]);
            EXPECT_TRUE(Within(after[looker], before[looker]))
                << "may do " << after[looker] << ", not only " << before[looker];
        }
        // The saver may do as much as before, so that its next save goes through.
        EXPECT_EQ(saverStops[0], "rw");
        EXPECT_EQ(saverStops[1], saverBefore);
        EXPECT_EQ(saverAccess(target), saverBefore);
    }
};

// 0 when a file in `folder` takes an access list, else errno: ENOTSUP where its file system keeps
// none.
int ListAFileTakes(const fs::path& folder) {
    const fs::path file = folder / "takes a list";
    WriteBytes(file, "");
    const int error = SetAccessList(file, {{AccessListEntry::kOwner, 6},
                                           {AccessListEntry::kUser, 4, kColleague},
                                           {AccessListEntry::kOwningGroup, 0},
                                           {AccessListEntry::kMask, 4},
                                           {AccessListEntry::kOthers, 0}});
    fs::remove(file);
    return error;
}

// Whether this process can act as kSaver and kLookers: only root can, where the system lets it.
bool CanActAsOthers() {
    return ::geteuid() == 0 &&
           InChild([] { return BecomeUser(kSaver.user, kSaver.group, {}); }, [] { return ""; });
}

TEST_F(SafeSaveShutOutTest, ASaveOpensTheFileToNoOneItWasShutTo) {
    if (!CanActAsOthers()) {
        GTEST_SKIP() << "only root can act as other users, where the system lets it";
    }
    if (ListAFileTakes(folder) == ENOTSUP) {
        GTEST_SKIP() << "the file system of " << folder << " keeps no access lists";
    }
    SaveEach(folder, ShutOutCases());
}

TEST_F(SafeSaveShutOutTest, RootKeepsTheOwnerGroupPermissionsAndListOfAnotherUsersFile) {
    if (!CanActAsOthers()) {
        GTEST_SKIP() << "only root can act as other users, where the system lets it";
    }
    if (ListAFileTakes(folder) == ENOTSUP) {
        GTEST_SKIP() << "the file system of " << folder << " keeps no access lists";
    }
    SaveEach(folder, RootSaveCases());
}

TEST_F(SafeSaveShutOutTest, ASaveOpensTheFileToNoOneItWasShutToWhereThereAreNoAccessLists) {
    if (!CanActAsOthers()) {
        GTEST_SKIP() << "only root can act as other users, where the system lets it";
    }
    // ramfs keeps no extended attributes, so no access lists.
    const fs::path listless = folder / "ramfs";
    fs::create_directory(listless);
    const std::optional<std::string> notMounted = CheckWithMounts({{"ramfs", listless}}, [&] {
        ASSERT_EQ(ListAFileTakes(listless), ENOTSUP);
        std::vector<ShutOutCase> cases = ShutOutCases();
        std::ranges::copy(RootSaveCases(), std::back_inserter(cases));
        std::erase_if(cases, NeedsLists);
        SaveEach(listless, cases);
    });
    if (notMounted) {
        GTEST_SKIP() << "no file system without access lists: " << *notMounted;
    }
}

// The program's save (File > Save, Ctrl+S) goes through the document's.
TEST_F(SafeSaveShutOutTest, TheDocumentsSaveOpensTheFileToNoOneItWasShutTo) {
    if (!CanActAsOthers()) {
        GTEST_SKIP() << "only root can act as other users, where the system lets it";
    }
    const fs::path target = SharedMatrix(0606);
    const Person& member = kLookers[0];
    ASSERT_EQ(AccessOf(member, target), "--");

    EXPECT_EQ(SaveDocumentAs(kSaver, *NewDocument(2), target), "saved");
    EXPECT_NE(ReadBytes(target), "old");
    EXPECT_EQ(AccessOf(member, target), "--");
    EXPECT_EQ(ModeOf(target), 0600u) << std::oct << ModeOf(target);
}

// Root's save (sudo vrn) leaves another user's file to its owner, whose next save goes through.
TEST_F(SafeSaveShutOutTest, TheDocumentsSaveByRootLeavesTheFileToItsOwner) {
    if (!CanActAsOthers()) {
        GTEST_SKIP() << "only root can act as other users, where the system lets it";
    }
    const fs::path target = SharedMatrix(0644);
    const Person owner = {"the owner", kOwner, kOldGroup};

    EXPECT_EQ(SaveDocumentAs(kRoot, *NewDocument(2), target), "saved");
    const std::string saved = ReadBytes(target);
    EXPECT_NE(saved, "old");
    EXPECT_EQ(OwnerOf(target), kOwner);
    EXPECT_EQ(GroupOf(target), kOldGroup);
    EXPECT_EQ(ModeOf(target), 0644u) << std::oct << ModeOf(target);

    EXPECT_EQ(SaveDocumentAs(owner, *NewDocument(3), target), "saved");
    EXPECT_FALSE(ReadBytes(target) == saved) << "the owner's save left root's bytes";
    EXPECT_EQ(OwnerOf(target), kOwner);
    EXPECT_EQ(ModeOf(target), 0644u) << std::oct << ModeOf(target);
}

TEST(SaveInChildTest, AChildThatDoesNotFinishIsAFailedTestThatSaysSo) {
    EXPECT_NONFATAL_FAILURE(
        {
            const std::optional<std::string> result = InChild([] { return true; },
                                                              [] {
                                                                  ::pause();
                                                                  return std::string("woken");
                                                              },
                                                              {}, std::chrono::milliseconds(50));
            EXPECT_EQ(result, "did not finish");
        },
        "the child did not finish within 50 ms");
}

}  // namespace
}  // namespace vrn::testing
