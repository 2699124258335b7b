// Every file the program writes goes first to a temporary file of its own beside the target
// (SafeSaveFile::TemporaryPathFor). Whatever stands at that name, put there before the output
// starts or swapped in while it runs, holds nothing up: a named pipe opened by its name would wait
// for good for a partner that never comes. Each output runs in a child process that is ended,
// failing the test, should it wait.
#include <sys/stat.h>
#include <unistd.h>

#include <QPrinter>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "model/file/safe_save_file.h"
#include "model/reports/report_file.h"
#include "platform/docx/word_report_export.h"
#include "platform/drawing_svg_page.h"
#include "platform/drawing_template.h"
#include "platform/html_export_page.h"
#include "platform/qt_report_printer.h"
#include "platform/svg_font_metrics.h"
#include "platform/text_printer.h"
#include "tests/platform/docx/docx_test_support.h"
#include "tests/platform/docx/sample_report.h"
#include "tests/support/save_in_child.h"
#include "tests/support/scratch_folder.h"

namespace vrn::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kTemplates = VRN_DRAWING_TEMPLATE_DIR;
constexpr const char* kOld = "the file as it was";
// How much of a file that holds something unexpected a failure shows.
constexpr std::size_t kShown = 40;

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What an output tells: "saved", or the reason the user is given.
using Told = std::string;
using Write = std::function<Told(const fs::path& target, const ReportFileOpener& openFile)>;

// One of the program's outputs, written as the program writes it.
struct Output {
    const char* name;
    const char* file;
    const char* begins;  // how the file written begins
    bool replaces;       // an older file is at the target; else the output makes a new one
    // Whether the test can hand in the output's file (ReportFileOpener); the matrix saves open
    // theirs themselves.
    bool opensHandedInFile;
    Write write;
};

// Runs `body` and turns a failure into the reason given.
template <class Body>
Told Telling(Body body) {
    try {
        body();
        return "saved";
    } catch (const std::exception& error) {
        return error.what();
    }
}

class OutputTemporaryNameTest : public ::testing::Test {
protected:
    OutputTemporaryNameTest()
        : layout(ReadDrawingTemplate(kTemplates / kDrawingTemplateFile)),
          page(layout, std::make_shared<SvgFontMetrics>(layout.font), OpenReportFile) {
        const auto stencil = DrawingStencilFile::Open(kTemplates / kDrawingStencilFile);
        page.Drop(stencil->Item("Rectangle"), 1, -1)->setText("Annual budget");
        page.Drop(stencil->Item("Rectangle"), 3, -1)->setText("Monthly review");
        printer.setOutputFormat(QPrinter::PdfFormat);
    }

    // The program's outputs: the matrix saved over its file and as a new one, the report as a
    // word-processor file and printed into a PDF file, plain text printed into one, the drawing as
    // SVG and as a web page.
    std::vector<Output> outputs() {
        VRN_Matrix& matrix = *sample.matrix;
        const auto saveMatrix = [&matrix](bool unlocked) {
            return [&matrix, unlocked](const fs::path& target, const ReportFileOpener&) {
                return Telling([&] {
                    std::int16_t file = 0;
                    matrix.OpenFile(target.string(), file, "Output");
                    matrix.Save(file, unlocked);
                    matrix.CloseFile(file);
                });
            };
        };
        const auto printTo = [this](const fs::path& target) -> QPrinter& {
            printer.setOutputFileName(QString::fromStdString(target.string()));
            return printer;
        };
        return {
            {"matrix saved", "matrix.vrn", "\"Version\"", true, false, saveMatrix(false)},
            {"matrix saved as a new file", "copy.vrn", "\"Version\"", false, false,
             saveMatrix(true)},
            {"word-processor report", "report.docx", "PK", true, true,
             [&matrix, this](const fs::path& target, const ReportFileOpener& openFile) {
                 if (ExportWordReport(matrix, target.string(), {}, openFile)) {
                     return Told("saved");
                 }
                 return sample.messages.shown().empty() ? Told("failed, untold")
                                                        : sample.messages.shown().back().prompt;
             }},
            {"printed report", "report.pdf", "%PDF", true, true,
             [&matrix, printTo](const fs::path& target, const ReportFileOpener& openFile) {
                 return Telling([&] {
                     QtReportPrinter reportPrinter(printTo(target), openFile);
                     matrix.PrintReport(reportPrinter, nullptr);
                 });
             }},
            {"plain text printed", "text.pdf", "%PDF", true, true,
             [printTo](const fs::path& target, const ReportFileOpener& openFile) {
                 return Telling([&] {
                     printTextPages(QStringLiteral("Directions\nline two"), printTo(target),
                                    openFile, "text");
                 });
             }},
            {"drawing", "drawing.svg", "<?xml", true, true,
             [this](const fs::path& target, const ReportFileOpener& openFile) {
                 return Telling([&] { SaveDrawingFile(target, page.Svg(), openFile); });
             }},
            {"drawing as a web page", "drawing.html", "<!DOCTYPE html>", true, true,
             [this](const fs::path& target, const ReportFileOpener& openFile) {
                 return Telling([&] { SaveDrawingFile(target, HtmlExportPage(page), openFile); });
             }},
        };
    }

    // The older file at the target of `output`, of `owner`'s, where it replaces one.
    void putOldFile(const Output& output, uid_t owner) {
        const fs::path target = folder.file(output.file);
        if (output.replaces) {
            std::ofstream(target, std::ios::binary) << kOld;
            ASSERT_EQ(::chown(target.c_str(), owner, owner), 0);
        }
    }

    // What the target of `output` holds: the older file's bytes, "none", or the beginning of
    // what the output wrote when it begins as it should.
    std::string targetOf(const Output& output) const {
        const fs::path target = folder.file(output.file);
        if (!fs::exists(target)) {
            return "none";
        }
        const std::string bytes = Contents(target);
        return bytes.starts_with(output.begins) ? output.begins : bytes.substr(0, kShown);
    }

    // What targetOf tells before the output.
    static std::string was(const Output& output) { return output.replaces ? kOld : "none"; }

    ScratchFolder folder;
    SampleReport sample;
    DrawingTemplate layout;
    SvgDrawingPage page;
    QPrinter printer{QPrinter::HighResolution};
};

// What stands at the temporary names of a target before it is written, and what comes of it.
struct InTheWay {
    const char* name;
    bool anotherUsers;  // a pipe of another user's, in a folder that keeps each user's files
    bool everyName;     // at each temporary name the target's writes may take
    bool stays;         // what was in the way is still there afterwards
    const char* told;   // how the reason begins; empty when the output is saved
};

class OutputStepAroundTest : public OutputTemporaryNameTest {
protected:
    // Writes each output with what `test` puts in its way.
    void writeEachPast(const InTheWay& test) {
        for (const Output& output : outputs()) {
            SCOPED_TRACE(std::string(test.name) + ", " + output.name);
            fs::remove_all(folder.path());
            fs::create_directories(folder.path());
            const uid_t saver = test.anotherUsers ? kNobody : ::geteuid();
            ASSERT_EQ(::chmod(folder.path().c_str(), test.anotherUsers ? 01777 : 0700), 0);
            putOldFile(output, saver);
            const fs::path target = folder.file(output.file);
            std::vector<fs::path> pipes = SafeSaveFile::TemporaryPathsFor(target);
            pipes.resize(test.everyName ? pipes.size() : 1);
            for (const fs::path& pipe : pipes) {
                ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
            }

            const std::optional<Told> told = InChild(
                [&] {
                    return !test.anotherUsers ||
                           (::setenv("TMPDIR", othersTemporary.path().c_str(), 1) == 0 &&
                            BecomeUser(kNobody));
                },
                [&] { return output.write(target, OpenReportFile); });
            ASSERT_TRUE(told.has_value()) << "root could not become user " << kNobody;
            if (*test.told == '\0') {
                EXPECT_EQ(*told, "saved");
                EXPECT_EQ(targetOf(output), output.begins);
            } else {
                EXPECT_NE(told->find(target.string()), std::string::npos) << *told;
                EXPECT_NE(told->find(test.told + pipes.front().string()), std::string::npos)
                    << *told;
                EXPECT_EQ(targetOf(output), was(output));
            }
            for (const fs::path& pipe : pipes) {
                EXPECT_EQ(fs::is_fifo(pipe), test.stays) << pipe;
            }
            const std::size_t files =
                (fs::exists(target) ? 1 : 0) + (test.stays ? pipes.size() : 0);
            EXPECT_EQ(folder.names().size(), files) << "a temporary file was left";
        }
    }

    // Why the other user cannot reach the test's folders, which lie in the system's temporary
    // folder; empty where it can.
    std::string whyTheOtherUserCannotReachThem() const {
        const fs::path temporary = fs::temp_directory_path();
        const std::optional<Told> why = InChild(
            [] { return BecomeUser(kNobody); },
            [&] {
                if (::access(temporary.c_str(), X_OK) == 0) {
                    return std::string();
                }
                const std::string error = std::strerror(errno);
                return "user " + std::to_string(kNobody) + " cannot enter the temporary folder '" +
                       temporary.string() + "', where the test's folders are: " + error +
                       " (set TMPDIR to a folder every user may enter)";
            });
        return why ? *why : "root could not become user " + std::to_string(kNobody);
    }

    // The other user's own temporary folder, its TMPDIR: the word-processor report spools its
    // parts in one, and the system's may be closed to that user.
    ScratchFolder othersTemporary{"vrn-others-temporary"};
};

TEST_F(OutputStepAroundTest, APipeAtTheTemporaryNameIsRemoved) {
    writeEachPast({"a named pipe", false, false, false, ""});
}

TEST_F(OutputStepAroundTest, AnotherUsersPipeAtTheTemporaryNameIsSteppedAroundOrNamedAsTheReason) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can put another user's pipe there and write as that user ("
                     << kNobody << ")";
    }
    if (const std::string why = whyTheOtherUserCannotReachThem(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    ASSERT_EQ(::chown(othersTemporary.path().c_str(), kNobody, kNobody), 0);
    const std::vector<InTheWay> cases = {
        {"another user's named pipe", true, false, true, ""},
        {"another user's named pipes at every temporary name", true, true, true,
         "another user's named pipe '"},
    };
    for (const InTheWay& test : cases) {
        writeEachPast(test);
    }
}

// A file that replaces the temporary file while the output is written, as a program that ignores
// its lock would: a named pipe taking its name as soon as it is opened.
class PipeInItsPlace : public SafeSaveFile {
public:
    explicit PipeInItsPlace(const fs::path& target) : SafeSaveFile(target) {
        const fs::path pipe = target.parent_path() / "pipe";
        if (::mkfifo(pipe.c_str(), 0600) != 0 || ::rename(pipe.c_str(), temporary().c_str()) != 0) {
            throw std::system_error(errno, std::generic_category(), "no pipe");
        }
    }
};

TEST_F(OutputTemporaryNameTest, APipeSwappedInWhileTheOutputRunsHoldsNothingUp) {
    const ReportFileOpener swapping = [](const fs::path& target) {
        return std::make_unique<PipeInItsPlace>(target);
    };
    for (const Output& output : outputs()) {
        if (!output.opensHandedInFile) {
            // The matrix's save is checked through WriteChecked, which
            // safe_save_file_temporary_test checks with a pipe swapped in.
            continue;
        }
        SCOPED_TRACE(output.name);
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        putOldFile(output, ::geteuid());
        const fs::path target = folder.file(output.file);

        const std::optional<Told> told =
            InChild([] { return true; }, [&] { return output.write(target, swapping); });
        ASSERT_TRUE(told.has_value());
        EXPECT_NE(told->find(target.string()), std::string::npos) << *told;
        const fs::path temporary = SafeSaveFile::TemporaryPathFor(target);
        EXPECT_NE(told->find("another program replaced the temporary file '" + temporary.string()),
                  std::string::npos)
            << *told;
        EXPECT_EQ(targetOf(output), was(output));
        EXPECT_TRUE(fs::is_fifo(temporary)) << "the pipe was not the output's to remove";
        EXPECT_EQ(folder.names().size(), 2U);
    }
}

}  // namespace
}  // namespace vrn::testing
