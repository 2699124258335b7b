/*
 * Checks the two file operations that never overwrite: createExclusively makes an empty file only
 * where no file is, and publishWithoutReplacing moves a finished file to a name only while that
 * name is free. Each returns an error code that is false on success and equals
 * std::errc::file_exists when the target is taken. A refused call leaves the bytes of both files
 * as they were.
 */
#include "server/database/exclusive_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/scratch_folder.h"

namespace kt {
namespace {

std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ExclusiveFile : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& name, const std::string& contents) {
        const auto path = directory_.file(name);
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    vrn::testing::ScratchFolder directory_;
};

TEST_F(ExclusiveFile, CreatesOnlyWhereNoFileIs) {
    const auto fresh = directory_.file("fresh.db");
    EXPECT_FALSE(createExclusively(fresh));
    EXPECT_TRUE(std::filesystem::is_empty(fresh));

    const auto taken = write("taken.db", "keep me");
    EXPECT_EQ(createExclusively(taken), std::errc::file_exists);
    // The file the first call made now counts as taken, so creating it a second time is refused
    // too.
    EXPECT_EQ(createExclusively(fresh), std::errc::file_exists);
    EXPECT_EQ(contentsOf(taken), "keep me");
}

TEST_F(ExclusiveFile, PublishesUnderAFreeNameAndNeverOverAFile) {
    const auto finished = write("finished.tmp", "new catalogue");
    const auto taken = write("taken.db", "keep me");
    EXPECT_EQ(publishWithoutReplacing(finished, taken), std::errc::file_exists);
    EXPECT_EQ(contentsOf(taken), "keep me");
    EXPECT_EQ(contentsOf(finished), "new catalogue");

    const auto free = directory_.file("free.db");
    // The refusal above left the finished file in place, so it can still be published under a free
    // name, after which its old path is gone.
    EXPECT_FALSE(publishWithoutReplacing(finished, free));
    EXPECT_EQ(contentsOf(free), "new catalogue");
    EXPECT_FALSE(std::filesystem::exists(finished));
}

}  // namespace
}  // namespace kt
