/*
 * Tests ReadPlainFile and PlainFileBuffer, which read a path only when it is a plain file and
 * refuse anything else with a system_error that says what it is. Each kind of thing is made at a
 * fresh name in the fixture's folder. A PipeReaderRelease watches every named pipe, so that code
 * which opened one would be counted as a reader instead of hanging the test. A pipe that replaces
 * the file between its check and its open is tested in a child process. The buffer is also read in
 * uneven pieces across a file larger than it holds.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/file/plain_file_buffer.h"
#include "tests/model/file/file_fixture.h"
#include "tests/model/file/pipe_reader_release.h"
#include "tests/support/save_in_child.h"

namespace vrn::testing {
namespace {

namespace fs = std::filesystem;

using PlainFileBufferTest = FileFixture;

// A socket bound at `path`, closed when it goes.
class BoundSocket {
public:
    explicit BoundSocket(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address was zeroed and at most one byte less than sun_path is copied, so the name
        // stays terminated.
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        // A path too long for sun_path leaves the socket unbound, so the socket case fails its
        // ASSERT rather than binding a cut-off name.
        bound_ =
            fd_.valid() && path.string().size() < sizeof(address.sun_path) &&
            ::bind(fd_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    bool bound() const { return bound_; }

private:
    Descriptor fd_;
    bool bound_ = false;
};

// What reading `path` as a plain file says: "read" or the error's text.
std::string Reading(const fs::path& path) {
    // Any exception other than system_error passes through to the test.
    try {
        ReadPlainFile(path);
        return "read";
    } catch (const std::system_error& error) {
        return error.what();
    }
}

TEST_F(PlainFileBufferTest, OnlyAPlainFileIsReadAndNothingElseIsWaitedOn) {
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> make;
        std::string told;
    };
    const auto pipeAt = [](const fs::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; };
    // The socket is held outside the table, so it stays bound while its path is read below.
    std::unique_ptr<BoundSocket> socket;
    const Case cases[] = {
        {"a plain file",
         [](const fs::path& path) {
             WriteBytes(path, "bytes");
             return true;
         },
         "read"},
        {"a named pipe", pipeAt, "it is a named pipe, not a plain file"},
        {"a link to a named pipe",
         [&](const fs::path& path) {
             const fs::path pipe = path.string() + "-pipe";
             // The pipe sits beside the link, so only following the link shows what the name is.
             return pipeAt(pipe) && ::symlink(pipe.c_str(), path.c_str()) == 0;
         },
         "it is a named pipe, not a plain file"},
        {"a folder", [](const fs::path& path) { return fs::create_directory(path); },
         "it is a folder, not a plain file"},
        {"a socket",
         [&](const fs::path& path) {
             socket = std::make_unique<BoundSocket>(path);
             return socket->bound();
         },
         "it is a socket, not a plain file"},
        {"a link to a device",
         [](const fs::path& path) { return ::symlink("/dev/null", path.c_str()) == 0; },
         "it is a device, not a plain file"},
        {"nothing", [](const fs::path&) { return true; }, std::strerror(ENOENT)},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // f1, f2 and so on, so no case meets another's leftovers.
        const fs::path path = folder / ("f" + std::to_string(++number));
        ASSERT_TRUE(c.make(path)) << std::strerror(errno);
        // Code that waited for a writer would be let go, and be seen.
        std::optional<PipeReaderRelease> release;
        // is_fifo follows links, so the link to a pipe is watched as well.
        if (fs::is_fifo(path)) {
            release.emplace(path);
        }
        EXPECT_EQ(Reading(path), c.told);
        if (release) {
            EXPECT_EQ(release->readersSeen(), 0) << "the pipe was opened";
        }
    }
}

// A pipe put at the name between the look at it and its opening is opened without waiting, and
// refused. Run in a child that is ended, failing the test, should it wait.
TEST_F(PlainFileBufferTest, APipePutAtTheNameAfterTheLookIsRefusedWithoutWaiting) {
    const fs::path path = folder / "swapped.vrn";
    WriteBytes(path, "a plain file when looked at");
    const std::optional<std::string> told =
        InChild([] { return true; },
                [&] {
                    try {
                        // The callable makes a pipe and renames it over path, so the name is a
                        // pipe when it is opened.
                        PlainFileBuffer file(path, [&] {
                            const fs::path pipe = folder / "pipe";
                            if (::mkfifo(pipe.c_str(), 0600) != 0 ||
                                ::rename(pipe.c_str(), path.c_str()) != 0) {
                                // A swap that fails throws "no pipe", which then does not match
                                // the expected text.
                                throw std::system_error(errno, std::generic_category(), "no pipe");
                            }
                        });
                        return std::string("read");
                    } catch (const std::system_error& error) {
                        return std::string(error.what());
                    }
                });
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(*told, "it is a named pipe, not a plain file");
    // The rename took place, so the refusal was of the pipe itself.
    EXPECT_TRUE(fs::is_fifo(path));
}

TEST_F(PlainFileBufferTest, ReadsEveryByteInWhateverPiecesItIsAskedFor) {
    // More than the buffer holds, and no multiple of it.
    std::string bytes(300'001, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The i/251 term shifts the pattern every 251 bytes, so a piece taken from the wrong
        // offset is unlikely to match.
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    }
    const fs::path path = folder / "large.vrn";
    WriteBytes(path, bytes);

    PlainFileBuffer file(path);
    // Before any read, all 300001 bytes count as available.
    EXPECT_EQ(file.in_avail(), static_cast<std::streamsize>(bytes.size()));
    std::string read(1, static_cast<char>(file.sbumpc()));
    // After 1 byte, the pieces reach 170012 bytes. The last asks for 200000, but only 129989
    // remain, so sgetn returns that and part shrinks to it.
    for (const std::size_t piece : {10U, 100'000U, 1U, 70'000U, 200'000U}) {
        if (piece == 1) {
            read += static_cast<char>(file.sbumpc());
            continue;
        }
        std::string part(piece, '\0');
        part.resize(static_cast<std::size_t>(file.sgetn(part.data(), std::ssize(part))));
        read += part;
    }
    EXPECT_EQ(read.size(), bytes.size());
    // EXPECT_TRUE keeps a failure from printing both 300001-byte strings.
    EXPECT_TRUE(read == bytes);
    EXPECT_EQ(file.sgetc(), std::char_traits<char>::eof());
    // ReadPlainFile gives the same bytes as reading through the buffer.
    EXPECT_TRUE(ReadPlainFile(path) == bytes);
}

}  // namespace
}  // namespace vrn::testing
