#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include "model/file/descriptor.h"

namespace vrn {

// A name that leads to something other than a plain file: a named pipe, a socket, a device or a
// folder. what() says which, as "it is a named pipe, not a plain file".
class NotAPlainFileError : public std::system_error {
public:
    NotAPlainFileError(int code, std::string what)
        : std::system_error(code, std::generic_category()), what_(std::move(what)) {}
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::string what_;
};

// A file that a user named, open for reading as a stream buffer, which never waits for anything
// but the disk. Only a plain file (or a link to one) is read: anything else found at the name is
// refused without being opened, and the name is opened without waiting (O_NONBLOCK: a named pipe
// put there after that look does not wait for a writer, nor a device for a line) and looked at
// again through the descriptor before a byte is read. The constructor throws NotAPlainFileError
// for anything but a plain file, std::system_error with the system's reason when the name cannot
// be opened; a read that fails throws std::system_error.
class PlainFileBuffer : public std::streambuf {
public:
    // `afterLook` runs between the look at the name and its opening: tests put a pipe there.
    explicit PlainFileBuffer(const std::filesystem::path& path,
                             const std::function<void()>& afterLook = {});

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char_type* into, std::streamsize count) override;
    // The bytes left to read, as the file's size says now.
    std::streamsize showmanyc() override;

private:
    // Reads up to `count` bytes from the file; 0 at its end.
    std::size_t readFile(char* into, std::size_t count);

    Descriptor fd_;
    std::uint64_t taken_ = 0;  // bytes read from the file so far
    std::vector<char> buffer_;
};

// The whole of the plain file at `path`, read as PlainFileBuffer reads it.
std::string ReadPlainFile(const std::filesystem::path& path);

}  // namespace vrn
