#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "model/file/safe_save_file.h"

namespace vrn {

// Opens the file a report is saved to. Every writer of an output takes one and has none of its
// own: the program hands in the opener of its outputs' gate (app/matrixwin/output_files.h),
// which refuses the file of an open matrix and then calls OpenReportFile; tests hand in
// OpenReportFile, or files that fail or stop part way.
using ReportFileOpener =
    std::function<std::unique_ptr<SafeSaveFile>(const std::filesystem::path& target)>;

// A SafeSaveFile for `target`, no questions asked.
std::unique_ptr<SafeSaveFile> OpenReportFile(const std::filesystem::path& target);

// Throws std::system_error unless the temporary file of `file` holds `expected` bytes, the last
// of them containing `trailer`: what the writer counted must be what the disk holds.
void CheckReportFileBytes(const SafeSaveFile& file, std::uint64_t expected,
                          std::string_view trailer);

}  // namespace vrn
