/*
 * Exercises ExportWordReport from end to end. A sample matrix report is exported into a scratch
 * folder, then reopened through DocxFile to check its XML parts, header, footer, body paragraphs
 * and tables. The failure tests feed in a bad target, bytes that are not PNG, an opener that runs
 * out of room, and a writer killed part way. They check that the export shows one message, adds no
 * file to the folder and leaves an earlier report unchanged. The last test shows that the file
 * left by a killed write does not survive the next good export.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/docx/word_report_export.h"
#include "tests/platform/docx/docx_test_reader.h"
#include "tests/platform/docx/docx_test_support.h"
#include "tests/platform/docx/sample_report.h"
#include "tests/support/model_doubles/report_file_doubles.h"
#include "tests/support/scratch_folder.h"

namespace vrn::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Reads the whole file as raw bytes, so the tests can compare it exactly with what was written
// there before the export.
std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets a fresh scratch folder and sample report. The folder's names() listing is how the
// tests catch stray, partial or temporary files.
class WordReportExportTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    SampleReport sample;
};

TEST_F(WordReportExportTest, TheSampleMatrixReportIsSavedWhole) {
    const auto target = folder.file("sample.docx");
    // OpenReportFile is the ordinary file opener; the failure tests pass other openers in its
    // place to make the write fail.
    ASSERT_TRUE(
        ExportWordReport(*sample.matrix, target.string(), PngPicture(300, 200), OpenReportFile));
    // A successful export shows no message at all.
    EXPECT_TRUE(sample.messages.shown().empty());
    EXPECT_THAT(folder.names(), ElementsAre("sample.docx"));
    // Setting VRN_KEEP_REPORT_DOCX to a path copies the exported report there for inspection,
    // overwriting any file already at that path.
    if (const char* keep = std::getenv("VRN_KEEP_REPORT_DOCX")) {
        std::filesystem::copy_file(target, keep, std::filesystem::copy_options::overwrite_existing);
    }

    const DocxFile file(target);
    // Every part except PNG pictures must parse as XML. XmlError yields an empty string for
    // well-formed bytes, and the part name is printed when one fails.
    for (const auto& [name, bytes] : file.parts()) {
        if (!name.ends_with(".png")) {
            EXPECT_EQ(XmlError(bytes), "") << name;
        }
    }
    EXPECT_EQ(file.blocks("word/header1.xml").at(0).paragraph.text(), "Moving to lean operation");
    // The footer holds a tab between the matrix name and the page count, so the one-page sample
    // reads page 1 / 1.
    EXPECT_EQ(file.blocks("word/footer1.xml").at(0).paragraph.text(), "Sample matrix\tpage 1 / 1");

    const auto paragraphs = file.bodyParagraphs();
    ASSERT_GT(paragraphs.size(), 4U);
    // The third body paragraph is a rule of underscores. The fourth holds the picture, referenced
    // through a non-empty relationship id on its first run.
    EXPECT_EQ(paragraphs[2].text(), "_____________________________________________");
    EXPECT_FALSE(paragraphs[3].runs.at(0).pictureRelationship.empty());
    // Collects the text of every body paragraph so the headings below can be found anywhere in the
    // body.
    const auto texts = [&] {
        std::vector<std::string> all;
        for (const auto& paragraph : paragraphs) {
            all.push_back(paragraph.text());
        }
        return all;
    }();
    // Each text must match a whole paragraph; the angle brackets in the last one must survive as
    // text rather than be taken for XML markup.
    for (const char* text : {"--- Current Practices ---", "--- Current Practice Interactions ---",
                             "--- Current Practice Interactions Highlighted ---", "Annual budget",
                             "Budgets & targets <agree>"}) {
        EXPECT_THAT(texts, ::testing::Contains(text));
    }
    // The two described interactions link existing practices: each is highlighted under both.
    EXPECT_EQ(file.tables().size(), 4U);
}

TEST_F(WordReportExportTest, AFailedExportIsReportedAndLeavesNoFile) {
    struct Case {
        const char* name;
        std::filesystem::path target;
        std::string picture;
    };
    // A missing parent folder, a target that is itself a folder, and picture bytes that are not
    // PNG must each make the export fail.
    const std::vector<Case> cases = {
        {"missing folder", folder.path() / "gone" / "report.docx", PngPicture(10, 10)},
        {"target is a folder", folder.path(), PngPicture(10, 10)},
        {"picture is not PNG", folder.file("report.docx"), "not a picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh SampleReport per case keeps the messages shown in one case from counting toward
        // the next.
        SampleReport report;
        EXPECT_FALSE(
            ExportWordReport(*report.matrix, c.target.string(), c.picture, OpenReportFile));
        ASSERT_EQ(report.messages.shown().size(), 1U);
        // The prompt names the target path in quotes, followed by a reason.
        EXPECT_THAT(report.messages.shown()[0].prompt,
                    HasSubstr("The report could not be saved as \"" + c.target.string() + "\": "));
        EXPECT_EQ(report.messages.shown()[0].icon, MsgIcon::Critical);
        // No case may leave any file, partial or complete, in the scratch folder.
        EXPECT_TRUE(folder.names().empty());
    }

    // A file that was there keeps its contents.
    const auto existing = folder.file("report.docx");
    std::ofstream(existing) << "old report";
    // The non-PNG picture makes this export fail after the old report already exists; the old
    // bytes must survive untouched.
    EXPECT_FALSE(
        ExportWordReport(*sample.matrix, existing.string(), "not a picture", OpenReportFile));
    EXPECT_EQ(Contents(existing), "old report");
    EXPECT_THAT(folder.names(), ElementsAre("report.docx"));
}

TEST_F(WordReportExportTest, AFullDiskKeepsThePreviousReportAndSaysWhy) {
    const auto target = folder.file("report.docx");
    std::ofstream(target) << "old report";
    // Full after the first bytes, half way through the document, and just before the end.
    for (const std::size_t room : {std::size_t{100}, std::size_t{3000}, std::size_t{7000}}) {
        SCOPED_TRACE(room);
        SampleReport report;
        EXPECT_FALSE(ExportWordReport(*report.matrix, target.string(), PngPicture(300, 200),
                                      FullDiskAfter(room)));
        ASSERT_EQ(report.messages.shown().size(), 1U);
        // The message carries the system's no-space reason, and the target keeps its old content
        // with no other file left beside it.
        EXPECT_THAT(report.messages.shown()[0].prompt, HasSubstr("No space left on device"));
        EXPECT_EQ(Contents(target), "old report");
        EXPECT_THAT(folder.names(), ElementsAre("report.docx"));
    }
}

TEST_F(WordReportExportTest, AWriterKilledHalfWayLeavesNothingTheNextWriteKeeps) {
    const auto target = folder.file("report.docx");
    // The export runs inside KillWriterHalfWay with the stalling opener that helper supplies; the
    // test only requires the helper itself to report success.
    ASSERT_TRUE(KillWriterHalfWay(2000, [&](const ReportFileOpener& stalling) {
        ExportWordReport(*sample.matrix, target.string(), PngPicture(300, 200), stalling);
    }));
    EXPECT_THAT(folder.names(), ElementsAre(".report.docx.partial"));  // what the kill left

    // An ordinary export must still succeed with the leftover partial file present, and afterwards
    // the folder holds only the finished report.
    ASSERT_TRUE(
        ExportWordReport(*sample.matrix, target.string(), PngPicture(300, 200), OpenReportFile));
    EXPECT_THAT(folder.names(), ElementsAre("report.docx"));
    // Reopening the report shows that it is a complete document with its body paragraphs.
    EXPECT_GT(DocxFile(target).bodyParagraphs().size(), 4U);
}

}  // namespace
}  // namespace vrn::testing
