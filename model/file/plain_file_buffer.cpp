/*
 * Reads a named plain file through a stream buffer. The constructor checks the name, opens it
 * without blocking, checks the descriptor again and then clears O_NONBLOCK, so only a plain file
 * is read and its reads block as usual. underflow refills a 64 KiB buffer through readFile, and
 * xsgetn drains that buffer before it reads straight into the caller's memory. readFile counts
 * each byte read in taken_, which showmanyc compares with the file's current size.
 */
#include "model/file/plain_file_buffer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace vrn {

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;

// The system's own words for why reading failed: the caller names the file.
[[noreturn]] void ThrowReadFailure(int error) {
    throw std::system_error(error, std::generic_category());
}

// Throws NotAPlainFileError unless `found` is a plain file.
void RequirePlainFile(const struct stat& found) {
    if (S_ISREG(found.st_mode)) {
        return;
    }
    // stat follows links, so every kind not named here, such as a character or block device, is
    // called a device.
    const char* kind = S_ISDIR(found.st_mode)    ? "a folder"
                       : S_ISFIFO(found.st_mode) ? "a named pipe"
                       : S_ISSOCK(found.st_mode) ? "a socket"
                                                 : "a device";
    // Only a folder gets EISDIR; every other kind gets EINVAL.
    throw NotAPlainFileError(S_ISDIR(found.st_mode) ? EISDIR : EINVAL,
                             std::string("it is ") + kind + ", not a plain file");
}

}  // namespace

PlainFileBuffer::PlainFileBuffer(const std::filesystem::path& path,
                                 const std::function<void()>& afterLook)
    : buffer_(kBufferBytes) {
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) {
        ThrowReadFailure(errno);
    }
    RequirePlainFile(named);
    if (afterLook) {
        afterLook();
    }
    fd_.reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd_.valid()) {
        ThrowReadFailure(errno);
    }
    struct stat opened {};
    if (::fstat(fd_.get(), &opened) != 0) {
        ThrowReadFailure(errno);
    }
    // The file opened may not be the one looked at, and something put at the name in between is
    // caught here, before any byte is read.
    RequirePlainFile(opened);
    // A plain file is read as any other: waiting on the disk is what a read of it does.
    const int flags = ::fcntl(fd_.get(), F_GETFL);
    if (flags == -1 || ::fcntl(fd_.get(), F_SETFL, flags & ~O_NONBLOCK) == -1) {
        ThrowReadFailure(errno);
    }
}

std::size_t PlainFileBuffer::readFile(char* into, std::size_t count) {
    for (;;) {
        // A read interrupted by a signal is tried again. A count of 0 means the end of the file
        // and is returned as is.
        const ssize_t got = ::read(fd_.get(), into, count);
        if (got >= 0) {
            taken_ += static_cast<std::uint64_t>(got);
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            ThrowReadFailure(errno);
        }
    }
}

PlainFileBuffer::int_type PlainFileBuffer::underflow() {
    // Refills only once the buffer is used up. A 0-byte read leaves it empty, so eof is returned.
    if (gptr() == egptr()) {
        const std::size_t got = readFile(buffer_.data(), buffer_.size());
        setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    }
    return gptr() == egptr() ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

std::streamsize PlainFileBuffer::xsgetn(char_type* into, std::streamsize count) {
    // What is buffered first, then straight from the file into the caller's memory.
    const std::streamsize buffered = std::min<std::streamsize>(count, egptr() - gptr());
    std::copy_n(gptr(), buffered, into);
    gbump(static_cast<int>(buffered));
    std::streamsize done = buffered;
    // Stops early at the end of the file, so fewer than `count` bytes may be returned.
    while (done < count) {
        const std::size_t got = readFile(into + done, static_cast<std::size_t>(count - done));
        if (got == 0) {
            break;
        }
        done += static_cast<std::streamsize>(got);
    }
    return done;
}

std::streamsize PlainFileBuffer::showmanyc() {
    struct stat now {};
    if (::fstat(fd_.get(), &now) != 0) {
        // 0 means the count is not known.
        return 0;
    }
    const auto size = static_cast<std::uint64_t>(now.st_size);
    // -1 tells the stream that nothing more is to be read, because the file is no larger than what
    // was taken: a 100-byte file after 100 bytes taken.
    return size > taken_ ? static_cast<std::streamsize>(size - taken_) : -1;
}

std::string ReadPlainFile(const std::filesystem::path& path) {
    PlainFileBuffer file(path);
    return {std::istreambuf_iterator<char>(&file), std::istreambuf_iterator<char>()};
}

}  // namespace vrn
