/*
 * Hands out and looks up a document's open files by number, kept in a map ordered by number so
 * that the first gap from 1 is the free number. Open opens or checks the file before it inserts
 * it, so an open that throws leaves its number free.
 */
#include "model/file/open_file_table.h"

#include <cerrno>
#include <system_error>

#include "model/file/plain_file_buffer.h"
#include "model/file/safe_save_file.h"

namespace vrn {

std::int16_t OpenFileTable::FreeNumber() const {
    std::int16_t number = 1;
    // Walks the keys in ascending order. With 1, 2 and 4 open, it stops at 4 and gives 3; with 1
    // to 255 all open, it reaches 256 and throws.
    for (const auto& entry : files_) {
        if (entry.first != number) {
            break;
        }
        ++number;
    }
    if (number > kMostFiles) {
        throw std::system_error(EMFILE, std::generic_category(), "too many files are open");
    }
    return number;
}

std::int16_t OpenFileTable::Open(const std::string& path, Mode mode) {
    const std::int16_t number = FreeNumber();
    OpenedFile opened{path, mode, nullptr};
    if (mode == Mode::Input) {
        opened.input = std::make_unique<PlainFileBuffer>(path);
    } else {
        SafeSaveFile::CheckWritable(path);
    }
    files_.emplace(number, std::move(opened));
    return number;
}

OpenFileTable::OpenedFile& OpenFileTable::Get(std::int16_t file, Mode mode) {
    const auto found = files_.find(file);
    if (found == files_.end() || found->second.mode != mode) {
        throw std::system_error(EBADF, std::generic_category(),
                                "file number " + std::to_string(file) + " is not open for " +
                                    (mode == Mode::Input ? "reading" : "writing"));
    }
    return found->second;
}

}  // namespace vrn
