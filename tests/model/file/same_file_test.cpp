/*
 * Checks IsSameFile on names that are spelled differently but lead to one file: relative paths,
 * dot segments, a symbolic link, a chain of links and a hard link. A second file with equal bytes
 * must not match. The fixture builds these in a fresh folder and makes its sub folder the current
 * one, so relative names resolve from there.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "model/file/same_file.h"
#include "tests/model/file/file_fixture.h"

namespace vrn::testing {
namespace {

namespace fs = std::filesystem;

// A folder holding plan.vrn, another file and links of each kind to plan.vrn, worked in as the
// current folder.
class SameFileTest : public FileFixture {
protected:
    void SetUp() override {
        FileFixture::SetUp();
        fs::create_directory(folder / "sub");
        WriteBytes(folder / "plan.vrn", "plan");
        WriteBytes(folder / "other.vrn", "plan");  // the same bytes, another file
        fs::create_hard_link(folder / "plan.vrn", folder / "sub" / "hard.vrn");
        fs::create_symlink(folder / "plan.vrn", folder / "sub" / "link.vrn");
        fs::create_symlink("link.vrn", folder / "sub" / "link-to-link.vrn");
        before_ = fs::current_path();
        fs::current_path(folder / "sub");
    }
    void TearDown() override {
        // Restored first, so the process does not stay inside the test's folder.
        fs::current_path(before_);
        FileFixture::TearDown();
    }

private:
    fs::path before_;
};

TEST_F(SameFileTest, NamesCompareAsTheFilesTheyLeadTo) {
    struct Case {
        std::string first;
        std::string second;
        bool same;
    };
    const std::string plan = (folder / "plan.vrn").string();
    const std::string missing = (folder / "missing.vrn").string();
    const Case cases[] = {
        {plan, plan, true},
        {plan, "../plan.vrn", true},
        {plan, "./../sub/../plan.vrn", true},
        {plan, "link.vrn", true},
        {plan, "link-to-link.vrn", true},
        {plan, "hard.vrn", true},
        {"hard.vrn", "link.vrn", true},
        {plan, "../other.vrn", false},
        {plan, missing, false},
        {missing, "../missing.vrn", true},
        {missing, "../missing-too.vrn", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + " and " + c.second);
        EXPECT_EQ(IsSameFile(c.first, c.second), c.same);
        // Each pair is also tried the other way round, because the answer must not depend on
        // order.
        EXPECT_EQ(IsSameFile(c.second, c.first), c.same);
    }
}

}  // namespace
}  // namespace vrn::testing
