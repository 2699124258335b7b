/*
 * Decides whether two paths name one file: by device and inode when both exist, otherwise by their
 * absolute paths with links followed as far as they lead.
 */
#include "model/file/same_file.h"

#include <sys/stat.h>

#include <system_error>

namespace vrn {

namespace {

std::filesystem::path WhereItLeads(const std::filesystem::path& name) {
    std::error_code ignored;
    return std::filesystem::weakly_canonical(std::filesystem::absolute(name, ignored), ignored);
}

}  // namespace

bool IsSameFile(const std::filesystem::path& first, const std::filesystem::path& second) {
    struct stat one {};
    struct stat other {};
    const bool firstExists = ::stat(first.c_str(), &one) == 0;
    const bool secondExists = ::stat(second.c_str(), &other) == 0;
    if (firstExists && secondExists) {
        return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
    }
    // When only one of them exists, the first test fails and the answer is false.
    return firstExists == secondExists && WhereItLeads(first) == WhereItLeads(second);
}

}  // namespace vrn
