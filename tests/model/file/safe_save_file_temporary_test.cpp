/*
 * Tests how a safe save treats whatever already sits at its temporary name beside the target: a
 * hard link, a symbolic link, a pipe, a folder or another user's file. In each case the save must
 * not write through it; it either clears a killed save's leftover, steps to the next name from
 * TemporaryPathsFor, or refuses with an error code and text. Other cases check the temporary
 * file's permissions against the target's and the umask, the shortening of names too long for a
 * folder, that different targets never share a temporary name, and that a pipe swapped in during a
 * save is caught. Saves that may hang, must run as another user or need /proc hidden run in a
 * child process.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "model/file/byte_sink.h"
#include "model/file/checked_save.h"
#include "model/file/descriptor.h"
#include "model/file/safe_save_file.h"
#include "tests/model/file/file_fixture.h"
#include "tests/support/private_mounts.h"
#include "tests/support/save_in_child.h"

namespace vrn::testing {
namespace {

namespace fs = std::filesystem;

// What makes a file that one: where it is on the disk, and what it holds.
struct Identity {
    ino_t inode = 0;
    std::string bytes;
    bool operator==(const Identity&) const = default;
    // Lets gtest print both sides when a comparison of two identities fails.
    friend std::ostream& operator<<(std::ostream& out, const Identity& file) {
        return out << "inode " << file.inode << " holding \"" << file.bytes << "\"";
    }
};

Identity IdentityOf(const fs::path& path) {
    // lstat, not stat, so for a symbolic link this is the link's own inode and not that of the
    // file it leads to.
    struct stat status {};
    // A failed lstat records a failure but goes on, leaving the inode 0. Comparing inode and bytes
    // together catches a file written in place as well as one replaced by a new file.
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return {status.st_ino, ReadBytes(path)};
}

// The process's umask while it lives.
class Umask {
public:
    // umask installs the new mask and returns the previous one, which the destructor puts back, so
    // one case's mask never reaches later cases or tests.
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t old_;
};

using SafeSaveTemporaryTest = FileFixture;

// Something that is not a save of this target, put at its temporary name, leading to or standing
// for `other`, a file elsewhere that must stay as it is.
struct InTheWay {
    const char* name;
    // Called once the target and `other` exist and before the save, to create the obstacle at
    // `temporary`.
    std::function<void(const fs::path& temporary, const fs::path& other)> put;
};

TEST_F(SafeSaveTemporaryTest, WhatIsAtTheTemporaryNameIsNeverWrittenThrough) {
    const std::vector<InTheWay> cases = {
        // A folder holding a killed save's leftover copied with its files hard-linked: the
        // original folder's file, saved since, is the leftover in the copy.
        {"a hard link to a file saved elsewhere",
         [](const fs::path& temporary, const fs::path& other) {
             // Writing into this name would change `other`'s bytes under the same inode, which the
             // identity check at the end catches.
             fs::create_hard_link(other, temporary);
         }},
        {"a link to another file",
         [](const fs::path& temporary, const fs::path& other) {
             fs::create_symlink(other, temporary);
         }},
        {"a link to where no file is",
         [](const fs::path& temporary, const fs::path& other) {
             fs::create_symlink(other.parent_path() / "none", temporary);
         }},
        {"a named pipe", [](const fs::path& temporary,
                            const fs::path&) { ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0); }},
    };
    // Each case starts from a fresh folder, so one case's obstacle cannot turn into the next
    // case's leftover.
    for (const InTheWay& test : cases) {
        SCOPED_TRACE(test.name);
        fs::remove_all(folder);
        fs::create_directories(folder / "here");
        fs::create_directories(folder / "elsewhere");
        const fs::path target = folder / "here" / "matrix.vrn";
        const fs::path other = folder / "elsewhere" / "matrix.vrn";
        WriteBytes(target, "old");
        WriteBytes(other, "saved elsewhere");
        const Identity before = IdentityOf(other);
        // The first name a save of `target` tries, which is where the obstacle goes.
        const fs::path temporary = SafeSaveFile::TemporaryPathFor(target);
        test.put(temporary, other);
        // A pipe's reader, so that a save that opens the pipe fails instead of waiting for one.
        const Descriptor reader(
            fs::is_fifo(temporary) ? ::open(temporary.c_str(), O_RDONLY | O_NONBLOCK) : -1);

        // The save must succeed despite the obstacle and leave no extra name in either folder.
        EXPECT_EQ(SaveBytes(target, "new"), "saved");
        EXPECT_EQ(ReadBytes(target), "new");
        // Same inode and same bytes: `other` was neither overwritten in place nor replaced.
        EXPECT_EQ(IdentityOf(other), before);
        EXPECT_EQ(FolderContents(folder / "elsewhere"), std::vector<fs::path>{"matrix.vrn"});
        EXPECT_EQ(FolderContents(folder / "here"), std::vector<fs::path>{"matrix.vrn"});
        // A nonblocking read returns 0 with no writer and -1 on an empty pipe, so anything above 0
        // means bytes reached the pipe.
        if (reader.valid()) {
            char byte = 0;
            EXPECT_LE(::read(reader.get(), &byte, 1), 0) << "the save wrote into the pipe";
        }
    }
}

TEST_F(SafeSaveTemporaryTest, WhatCannotBeRemovedIsSteppedAroundTheSameWayByEveryWriter) {
    const fs::path target = folder / "matrix.vrn";
    WriteBytes(target, "old");
    // The names a save may use, in the order they are tried; at least two are needed to step past
    // the first.
    const std::vector<fs::path> names = SafeSaveFile::TemporaryPathsFor(target);
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names.front(), SafeSaveFile::TemporaryPathFor(target));
    // A non-empty folder cannot be cleared the way a leftover file is, so it blocks the first
    // name.
    fs::create_directories(names[0] / "inside");
    {
        SafeSaveFile first(target);
        EXPECT_EQ(first.temporary(), names[1]);
        first.Write("first");
        // The second writer steps to the same second name, finds it held by the first writer and
        // is refused with EBUSY instead of moving on to a third name. Only the code and the space
        // after it are compared.
        EXPECT_EQ(SaveBytes(target, "second").substr(0, 3), std::to_string(EBUSY) + " ");
        first.Commit();
    }
    EXPECT_EQ(ReadBytes(target), "first");
    // The blocking folder is left as it was.
    EXPECT_TRUE(fs::exists(names[0] / "inside"));

    // What a killed save left at the next name goes with the next save, blocked or not.
    WriteBytes(names[1], "killed");
    EXPECT_EQ(SaveBytes(target, "second"), "saved");
    // Even with the first name still blocked, the save cleared the leftover at the second name.
    EXPECT_FALSE(fs::exists(names[1]));
    fs::remove_all(names[0]);
    WriteBytes(names[1], "killed");
    // With the first name free again, the leftover at the second name is still cleared, and only
    // the target remains.
    EXPECT_EQ(SaveBytes(target, "third"), "saved");
    EXPECT_EQ(FolderContents(), std::vector<fs::path>{"matrix.vrn"});

    // Every name is now blocked, so the save is refused: the refusal names the first name, and the
    // target keeps the last bytes saved.
    for (const fs::path& name : names) {
        fs::create_directories(name / "inside");
    }
    const std::string refusal = SaveBytes(target, "fourth");
    EXPECT_NE(refusal.find("a folder '" + names[0].string() + "' is in the way"), std::string::npos)
        << refusal;
    EXPECT_EQ(ReadBytes(target), "third");
}

// The permissions of the target, if it exists, the umask, and those the saved file gets.
struct ModeCase {
    const char* name;
    std::optional<mode_t> target;
    mode_t umask;
    mode_t saved;
};

TEST_F(SafeSaveTemporaryTest, TheTemporaryFileIsNeverMoreOpenThanTheTarget) {
    const std::vector<ModeCase> cases = {
        {"a private target", 0600, 022, 0600},
        {"a target its group reads", 0640, 077, 0640},
        {"a target everyone reads", 0644, 077, 0644},
        {"a new file", std::nullopt, 022, 0644},
        {"a new file under a private umask", std::nullopt, 077, 0600},
    };
    for (const ModeCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Restored at the end of each iteration, before the next case sets its own mask.
        const Umask mask(test.umask);
        const fs::path target = folder / "matrix.vrn";
        fs::remove(target);
        if (test.target) {
            WriteBytes(target, "old");
            ASSERT_EQ(::chmod(target.c_str(), *test.target), 0);
        }
        // A new file is made with the permissions it is to have.
        const mode_t allowed = test.target.value_or(test.saved);
        const fs::path temporary = SafeSaveFile::TemporaryPathFor(target);
        // Each time the save calls it, the callback checks that the temporary file holds no
        // permission bit the allowed mode lacks. For example, with a 0640 target a mode of 0644
        // fails because of its 04 bit.
        SafeSaveFile file(target, [&] {
            EXPECT_EQ(ModeOf(temporary) & ~allowed, 0u) << std::oct << ModeOf(temporary);
        });
        // The temporary already has its final mode once construction ends, not only after the
        // commit; for example 0600 for a new file under umask 077.
        EXPECT_EQ(ModeOf(temporary), test.saved);
        file.Write("new");
        file.Commit();
        EXPECT_EQ(ModeOf(target), test.saved);
    }
}

// A file name, and whether its temporary name is shortened.
struct LongName {
    const char* name;
    std::string file;
    bool shortened;
};

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

TEST_F(SafeSaveTemporaryTest, NamesUpToTheLongestTheFolderHoldsSave) {
    // '.' + name + '.partial' for a 246-byte name is 1 + 246 + 8 = 255 bytes, the most allowed
    // here. A 247-byte name would give 256 bytes, so it is shortened.
    const std::vector<LongName> cases = {
        {"a name whose temporary name just fits", std::string(246, 'a'), false},
        {"one byte longer", std::string(247, 'a'), true},
        {"the longest name", std::string(255, 'a'), true},
        {"the longest name in two-byte characters", "b" + Repeated("\xC3\xA9", 127), true},
    };
    for (const LongName& test : cases) {
        SCOPED_TRACE(test.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path target = folder / test.file;
        WriteBytes(target, "old");
        const fs::path temporary = SafeSaveFile::TemporaryPathFor(target);
        const std::string shown = temporary.filename().string();
        // Every temporary name, shortened or not, must stay within 255 bytes.
        ASSERT_LE(shown.size(), 255u);
        if (test.shortened) {
            // The name's beginning, cut between two characters.
            const std::string kept = shown.substr(1, shown.rfind(".partial~") - 1);
            EXPECT_TRUE(test.file.starts_with(kept)) << shown;
            // The byte after the kept part must not be a UTF-8 continuation byte (10xxxxxx);
            // otherwise the cut split a character in the two-byte case.
            EXPECT_NE(static_cast<unsigned char>(test.file[kept.size()]) & 0xC0, 0x80) << shown;
        } else {
            EXPECT_EQ(shown, "." + test.file + ".partial");
        }
        // Another target of the same beginning is saved at the same time.
        const fs::path neighbour = folder / (test.file.substr(0, test.file.size() - 2) + "zz");
        EXPECT_NE(SafeSaveFile::TemporaryPathFor(neighbour), temporary);
        // The target's save stays open while the neighbour saves, so a shared temporary name would
        // make one of them fail.
        SafeSaveFile saving(target);
        EXPECT_EQ(SaveBytes(neighbour, "neighbour"), "saved");
        saving.Write("first");
        saving.Commit();
        // What a killed save left goes with the next save.
        WriteBytes(temporary, "killed");
        EXPECT_EQ(SaveBytes(target, "new"), "saved");
        EXPECT_EQ(ReadBytes(target), "new");
        EXPECT_EQ(ReadBytes(neighbour), "neighbour");
        // Only the target and its neighbour remain.
        EXPECT_EQ(FolderContents().size(), 2u);
    }
}

// Another user's file at the temporary name, the folder it is in, and what a save does then.
struct OtherUsersFile {
    const char* name;
    mode_t folder;
    mode_t file;
    bool everyName;    // at each of the target's temporary names, not only the first
    bool locked;       // its user holds its lock: a save under way
    const char* told;  // how a refusal begins: its code and text; empty when it saves
    bool stays;
};

TEST_F(SafeSaveTemporaryTest, AnotherUsersFileIsRemovedSteppedAroundOrNamedAsTheReason) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can act as a second user (" << kNobody << ")";
    }
    // Expected refusals, spelled as SaveBytes reports them: the error code, a space, then the
    // text.
    const std::string busy = std::to_string(EBUSY) + " another program is writing this file";
    const std::string kept = std::to_string(EPERM) + " another user's file '" +
                             SafeSaveFile::TemporaryPathFor(folder / "matrix.vrn").string() +
                             "' is in the way and cannot be removed";
    // 01777 sets the sticky bit, under which a user may not remove another user's file, so there
    // the save must step around it or refuse.
    const std::vector<OtherUsersFile> cases = {
        {"a leftover in a folder the group shares", 0777, 0644, false, false, "", false},
        {"a private file in a folder that keeps each user's files", 01777, 0600, false, false, "",
         true},
        {"a save of that user under way", 0777, 0644, false, true, busy.c_str(), true},
        // Its lock cannot be seen: it may be a save under way, about to be renamed.
        {"a file others may write but not read", 0777, 0622, false, false, "", true},
        {"a save under way in a file others may write but not read", 0777, 0622, false, true, "",
         true},
        {"files at every temporary name in a folder that keeps each user's files", 01777, 0644,
         true, false, kept.c_str(), true},
    };
    for (const OtherUsersFile& test : cases) {
        SCOPED_TRACE(test.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_EQ(::chmod(folder.c_str(), test.folder), 0);
        const fs::path target = folder / "matrix.vrn";
        std::vector<fs::path> theirs = SafeSaveFile::TemporaryPathsFor(target);
        // Only the first temporary name gets a file unless the case fills every name.
        theirs.resize(test.everyName ? theirs.size() : 1);
        std::vector<Identity> before;
        for (const fs::path& name : theirs) {
            WriteBytes(name, "another user's");
            // Made by root and then given the case's mode, so the saving user, kNobody, neither
            // owns these files nor is given more than the mode allows.
            ASSERT_EQ(::chmod(name.c_str(), test.file), 0);
            before.push_back(IdentityOf(name));
        }
        // Opened read-only by root and kept open through the save, so a case can hold an flock on
        // it that stands for another user's save under way.
        const Descriptor lock(::open(theirs[0].c_str(), O_RDONLY));
        ASSERT_TRUE(lock.valid());
        if (test.locked) {
            ASSERT_EQ(::flock(lock.get(), LOCK_EX), 0);
        }

        // The child first becomes kNobody, then saves; nullopt means the change of user failed.
        const std::optional<std::string> result =
            InChild([] { return BecomeUser(kNobody); }, [&] { return SaveBytes(target, "new"); });
        if (!result) {
            GTEST_SKIP() << "this system does not let root become user " << kNobody;
        }
        const std::string told = test.told;
        if (told.empty()) {
            EXPECT_EQ(*result, "saved");
            EXPECT_EQ(ReadBytes(target), "new");
        } else {
            EXPECT_TRUE(result->starts_with(told)) << *result;
            // A refused save must not create the target.
            EXPECT_FALSE(fs::exists(target));
        }
        // One entry for a saved target plus each file that must stay. The first case saves and
        // clears the leftover, expecting 1; the last case refuses and keeps every file, expecting
        // theirs.size().
        EXPECT_EQ(FolderContents().size(),
                  (told.empty() ? 1 : 0) + (test.stays ? theirs.size() : 0));
        for (std::size_t i = 0; test.stays && i < theirs.size(); ++i) {
            EXPECT_EQ(IdentityOf(theirs[i]), before[i]);
        }
    }
}

// The target whose first temporary name would be `temporary` were that "." + name + ".partial":
// the one most likely to meet it.
std::string NameFirstTemporarilyAt(const fs::path& temporary) {
    const std::string shown = temporary.filename().string();
    // Drops the leading '.' and the 8 bytes of '.partial', 9 bytes in all. For example
    // '.f.vrn.partial' (14 bytes) gives substr(1, 5), which is 'f.vrn'.
    return shown.substr(1, shown.size() - std::string_view("..partial").size());
}

TEST_F(SafeSaveTemporaryTest, DifferentTargetsNeverShareATemporaryName) {
    // Names chosen to collide: names that look like a temporary name, and names around the
    // 246-byte length where shortening starts.
    std::vector<std::string> targets = {"f.vrn",
                                        "f.vrn.1",
                                        "f.vrn.partial",
                                        ".f.vrn.partial",
                                        std::string(244, 'a'),
                                        std::string(245, 'a'),
                                        std::string(246, 'a'),
                                        std::string(247, 'a'),
                                        std::string(255, 'a'),
                                        "b" + Repeated("\xC3\xA9", 127)};
    // Loops over a copy because the body appends to `targets`, and appending would invalidate
    // iterators over it.
    for (const std::string& name : std::vector<std::string>(targets)) {
        for (const fs::path& temporary : SafeSaveFile::TemporaryPathsFor(folder / name)) {
            // For each temporary name, adds the target whose plain temporary name would be that
            // same name, the one most likely to clash with it.
            targets.push_back(NameFirstTemporarilyAt(temporary));
        }
    }
    std::map<fs::path, std::string> whose;
    for (const std::string& name : targets) {
        for (const fs::path& temporary : SafeSaveFile::TemporaryPathsFor(folder / name)) {
            EXPECT_LE(temporary.filename().string().size(), 255u) << temporary;
            // A name listed twice maps its paths to itself, so only a different owner counts as a
            // clash.
            const auto [first, inserted] = whose.emplace(temporary, name);
            EXPECT_TRUE(inserted || first->second == name)
                << temporary << " is a temporary name of '" << first->second << "' and of '" << name
                << "'";
        }
    }
}

// Two targets saved at the same time, the first one's first temporary name blocked or not.
struct Neighbours {
    const char* name;
    std::string first;
    std::string second;
    bool firstNameBlocked;
};

TEST_F(SafeSaveTemporaryTest, TargetsOfNamesAlikeSaveAtTheSameTime) {
    const std::string longest = std::string(247, 'a');
    const std::vector<Neighbours> cases = {
        {"a name and the same with a number", "f.vrn", "f.vrn.1", true},
        {"a shortened name and one that fits", longest,
         NameFirstTemporarilyAt(SafeSaveFile::TemporaryPathFor(folder / longest)), false},
    };
    for (const Neighbours& test : cases) {
        SCOPED_TRACE(test.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        // A non-empty folder pushes the first target on to its next temporary name, which must not
        // clash with the second target's.
        if (test.firstNameBlocked) {
            fs::create_directories(SafeSaveFile::TemporaryPathFor(folder / test.first) / "inside");
        }
        SafeSaveFile saving(folder / test.first);
        saving.Write("first");
        EXPECT_EQ(SaveBytes(folder / test.second, "second"), "saved");
        saving.Commit();
        EXPECT_EQ(ReadBytes(folder / test.first), "first");
        EXPECT_EQ(ReadBytes(folder / test.second), "second");
        // The blocking folder is the third entry.
        EXPECT_EQ(FolderContents().size(), test.firstNameBlocked ? 3u : 2u);
    }
}

TEST_F(SafeSaveTemporaryTest, APipePutAtTheTemporaryNameDuringTheReadBackHoldsNothingUp) {
    const fs::path target = folder / "matrix.vrn";
    WriteBytes(target, "old");
    const fs::path temporary = SafeSaveFile::TemporaryPathFor(target);
    // Run in a child so that a save stuck opening the pipe is ended after the time limit instead
    // of hanging the test.
    const std::optional<std::string> result =
        InChild([] { return true; },
                [&] {
                    try {
                        SafeSaveFile file(target);
                        WriteChecked(file, [&](ByteSink& sink) {
                            sink.Write("new");
                            // A program that ignores the lock puts a pipe in place of the temporary
                            // file.
                            const fs::path pipe = folder / "pipe";
                            // The pipe replaces the temporary from inside the writing callback,
                            // after the bytes are written.
                            if (::mkfifo(pipe.c_str(), 0600) != 0 ||
                                ::rename(pipe.c_str(), temporary.c_str()) != 0) {
                                throw std::system_error(errno, std::generic_category(), "no pipe");
                            }
                        });
                        return std::string("saved");
                    } catch (const std::system_error& error) {
                        return std::to_string(error.code().value()) + " " + error.what();
                    }
                });
    ASSERT_TRUE(result);
    const std::string replaced = std::to_string(EBUSY) +
                                 " another program replaced the temporary file '" +
                                 temporary.string() + "'";
    // The save is refused, the target keeps its old bytes, and the pipe is neither removed nor
    // renamed.
    EXPECT_TRUE(result->starts_with(replaced)) << *result;
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_TRUE(fs::is_fifo(temporary));
}

TEST_F(SafeSaveTemporaryTest, ANewFileFollowsTheUmaskWhereProcIsMissing) {
    const fs::path target = folder / "matrix.vrn";
    // /proc hidden under an empty file system.
    const std::optional<std::string> notHidden = CheckWithMounts({{"tmpfs", "/proc"}}, [&] {
        ASSERT_FALSE(fs::exists("/proc/self/status"));
        ::umask(027);
        EXPECT_EQ(SaveBytes(target, "new"), "saved");
    });
    if (notHidden) {
        GTEST_SKIP() << "/proc cannot be hidden here: " << *notHidden;
    }
    // None of the umask's 027 bits is set on the new file.
    EXPECT_EQ(ModeOf(target), 0640u);
}

}  // namespace
}  // namespace vrn::testing
