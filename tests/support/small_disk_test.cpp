#include "tests/support/small_disk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace vrn::testing {
namespace {

constexpr std::uintmax_t kDiskBytes = 1024 * 1024;
// A whole number of the disk's blocks.
constexpr std::uintmax_t kRoom = 64 * 1024;

TEST(SmallDiskTest, LeavingRoomOutsideTheCheckIsRefusedAndWritesNothing) {
    const SmallDisk disk(kDiskBytes);
    EXPECT_THAT([&] { disk.leaveRoom(kRoom); },
                ::testing::ThrowsMessage<std::logic_error>(
                    ::testing::HasSubstr("works only inside check()")));
    EXPECT_TRUE(std::filesystem::is_empty(disk.folder()));
}

TEST(SmallDiskTest, InsideTheCheckTheRoomLeftIsFreeAndNoMore) {
    const SmallDisk disk(kDiskBytes);
    const std::optional<std::string> notRun = disk.check([&] {
        ASSERT_TRUE(disk.leaveRoom(kRoom));
        struct statvfs free {};
        ASSERT_EQ(::statvfs(disk.folder().c_str(), &free), 0);
        EXPECT_EQ(std::uintmax_t{free.f_bavail} * free.f_frsize, kRoom);
        // Room taken away once is there again to leave, and more than the disk has is not.
        EXPECT_TRUE(disk.leaveRoom(2 * kRoom));
        EXPECT_FALSE(disk.leaveRoom(2 * kDiskBytes));
    });
    if (notRun) {
        GTEST_SKIP() << "this system lets this user mount nothing of its own: " << *notRun;
    }
}

}  // namespace
}  // namespace vrn::testing
