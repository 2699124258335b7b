/*
 * Builds Word documents through the DocxWordDocument calls, saves each one into a scratch folder
 * and reads the file back with DocxFile to check what landed where. The checks cover the package
 * parts and their escaping, the header and footer, how font size, bold and indent carry from call
 * to call, the interaction table, keep-with-next, colour conversion, picture sizing, page breaks
 * and saves that fail. Word_NewDocument must come before any writing. Word_SaveAndClose closes the
 * document, so writing after a save throws until a new document is started.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>

#include "platform/docx/docx_error.h"
#include "platform/docx/docx_word_document.h"
#include "tests/platform/docx/docx_test_reader.h"
#include "tests/platform/docx/docx_test_support.h"
#include "tests/support/scratch_folder.h"

namespace vrn::testing {
namespace {

using ::testing::ElementsAre;

// One scratch folder and one open-ready document per test; some tests build their own document
// beside it.
class DocxWordDocumentTest : public ::testing::Test {
protected:
    // Saves `document` and reads the file back.
    DocxFile Saved(DocxWordDocument& document) {
        const auto path = folder.file("report.docx");
        // Every call saves under the same name, report.docx, which is the one name the failed-save
        // tests expect to find left in the folder.
        document.Word_SaveAndClose(path.string());
        return DocxFile(path);
    }

    ScratchFolder folder;
    DocxWordDocument document{OpenReportFile};
};

TEST_F(DocxWordDocumentTest, EveryPartIsThereAndWellFormedWhateverTheText) {
    // Covers markup characters, two control bytes, two bytes that are not valid UTF-8, a valid
    // two-byte and four-byte character, the CDATA terminator, a CR LF pair and a tab.
    const std::string awkward =
        "A & B < C > D \"quoted\" 'single' \x01\x1F control, bad \xFF\xC3 bytes, "
        "caf\xC3\xA9 \xF0\x9F\x98\x80 ]]> \r\nnext line\ttabbed";
    // Each writing call is used once, so every part the writer can produce, including the picture,
    // should be present.
    document.Word_NewDocument(awkward, awkward);
    document.Word_Paragraph(awkward, 1, 12, true);
    document.Word_Section(awkward, 14, 0, true, true);
    document.Word_SizedText(awkward, 2, std::nullopt, false);
    document.Word_TableRow(awkward, awkward, awkward, 255, awkward, awkward, awkward);
    document.Word_PastePicture(PngPicture(40, 20));
    document.Word_PageBreak();
    const DocxFile file = Saved(document);

    std::set<std::string> names;
    for (const auto& [name, bytes] : file.parts()) {
        names.insert(name);
        if (name.ends_with(".xml") || name.ends_with(".rels")) {
            // An empty message from XmlError is what counts as well-formed here.
            EXPECT_EQ(XmlError(bytes), "") << name;
        }
    }
    // Exactly eleven parts: one header, one footer and one picture, named image1.png because it is
    // the only one pasted.
    EXPECT_EQ(names, (std::set<std::string>{
                         "[Content_Types].xml", "_rels/.rels", "docProps/app.xml",
                         "docProps/core.xml", "word/_rels/document.xml.rels", "word/document.xml",
                         "word/footer1.xml", "word/header1.xml", "word/media/image1.png",
                         "word/settings.xml", "word/styles.xml"}));
    // Every part but the pictures (typed by extension) is named in the content types.
    const std::string types = file.part("[Content_Types].xml");
    for (const auto& name : names) {
        // Relationship parts and the PNG are skipped, as is the content-types part itself, since
        // none of them needs an explicit PartName entry.
        if (!name.ends_with(".rels") && !name.ends_with(".png") && name != "[Content_Types].xml") {
            EXPECT_NE(types.find("PartName=\"/" + name + "\""), std::string::npos) << name;
        }
    }
    // The text survives escaping: markup characters, tabs and line breaks come back as written.
    const auto paragraphs = file.bodyParagraphs();
    // The control bytes vanish, leaving the two spaces around them; each of the two bad bytes
    // becomes U+FFFD (EF BF BD); CR LF comes back as a lone line feed.
    const std::string expected =
        "A & B < C > D \"quoted\" 'single'  control, bad \xEF\xBF\xBD\xEF\xBF\xBD bytes, "
        "caf\xC3\xA9 \xF0\x9F\x98\x80 ]]> \nnext line\ttabbed";
    // Index 2 because the body always opens with two empty paragraphs, so the first written
    // paragraph is the third.
    EXPECT_EQ(paragraphs[2].text(), expected);
    EXPECT_EQ(file.blocks("word/header1.xml").at(0).paragraph.text(), expected);
}

TEST_F(DocxWordDocumentTest, HeaderHoldsTheTitleAndFooterThePageFields) {
    // The empty title also gets an empty footer text, so the footer holds only the tab and the
    // page fields.
    for (const std::string& title : {std::string("Lean plan"), std::string()}) {
        SCOPED_TRACE(title);
        DocxWordDocument report(OpenReportFile);
        report.Word_NewDocument(title, title.empty() ? "" : "Sample footer");
        const DocxFile file = Saved(report);

        const auto header = file.blocks("word/header1.xml");
        ASSERT_EQ(header.size(), 1U);
        EXPECT_EQ(header[0].paragraph.alignment, "center");
        EXPECT_EQ(header[0].paragraph.text(), title);
        for (const auto& run : header[0].paragraph.runs) {
            EXPECT_TRUE(run.bold);
            // 36 half-points is an 18-point header; with an empty title the run loop may have
            // nothing to check.
            EXPECT_EQ(run.halfPoints, 36);
        }

        const auto footer = file.blocks("word/footer1.xml");
        ASSERT_EQ(footer.size(), 1U);
        const DocxParagraph& line = footer[0].paragraph;
        EXPECT_EQ(line.alignment, "center");
        // The instructions keep their surrounding spaces as stored in the field codes.
        EXPECT_THAT(line.fieldInstructions, ElementsAre(" PAGE ", " NUMPAGES "));
        // Field results stand in as "1" until the reader's application lays the pages out.
        EXPECT_EQ(line.text(),
                  (title.empty() ? "" : "Sample footer") + std::string("\tpage 1 / 1"));
        // The document names both through its section.
        const auto relationships = file.relationships("word/_rels/document.xml.rels");
        // The reader gives each relationship as its type and its target joined by a bar.
        EXPECT_EQ(relationships.at("rIdHeader"), "header|header1.xml");
        EXPECT_EQ(relationships.at("rIdFooter"), "footer|footer1.xml");
    }
}

TEST_F(DocxWordDocumentTest, SizesCarryOverAndBoldNeverLeaks) {
    document.Word_NewDocument("T", "F");
    document.Word_Paragraph("A", 1, 14, true);
    document.Word_SizedText("B", 2, std::nullopt, false);
    document.Word_Paragraph("C", 0, std::nullopt, false);
    document.Word_Section("D", 10, 3, true, true);
    document.Word_Paragraph("E", 0, std::nullopt, false);
    document.Word_SizedText("F", 1, 12, true);
    document.Word_TypeParagraph();
    const auto paragraphs = Saved(document).bodyParagraphs();

    // Indents are in twips, 576 (0.4 inch) per level, and sizes in half-points, so 14 points reads
    // as 28.
    struct Expected {
        std::string text;
        int indent;
        int halfPoints;  // of the text and of the mark
        bool bold;
        bool markBold;
    };
    // Trace: "A" sets 14 points, which "B" and "C" inherit through nullopt; "D" at level 3 gives 3
    // × 576 = 1728 and 10 points gives 20; the Section's extra paragraph repeats that indent.
    const std::vector<Expected> expected = {
        {"", 0, 24, false, false},      // the two empty paragraphs that open the body
        {"", 0, 24, false, false},      //
        {"A", 576, 28, true, true},     // bold is switched off only after the mark
        {"B", 1152, 28, false, false},  // size carried over, plain
        {"C", 0, 28, false, false},     //
        {"D", 1728, 20, true, false},   // bold off before the mark
        {"", 1728, 20, false, false},   // the extra paragraph keeps the indent
        {"E", 0, 20, false, false},     //
        {"F", 576, 24, true, false},    //
        {"", 576, 24, false, false},    // typed paragraph
        {"", 576, 24, false, false},    // the last paragraph, at the insertion point
    };
    // The exact count shows each call adds only the paragraphs listed, with nothing extra.
    ASSERT_EQ(paragraphs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("paragraph " + std::to_string(i));
        const auto& paragraph = paragraphs[i];
        const auto& want = expected[i];
        EXPECT_EQ(paragraph.text(), want.text);
        EXPECT_EQ(paragraph.indent, want.indent);
        EXPECT_EQ(paragraph.markHalfPoints, want.halfPoints);
        EXPECT_EQ(paragraph.markBold, want.markBold);
        // Paragraphs without runs are checked only through their mark's size and boldness.
        for (const auto& run : paragraph.runs) {
            EXPECT_EQ(run.halfPoints, want.halfPoints);
            EXPECT_EQ(run.bold, want.bold);
        }
    }
}

TEST_F(DocxWordDocumentTest, InteractionTableMergesItsSymbolAndDescriptionCells) {
    document.Word_NewDocument("T", "F");
    document.Word_Paragraph("Group", 2, 12, true);
    // Arguments: label, note, symbol, OLE colour, own practice, other practice, description.
    document.Word_TableRow("4.2", "see note", "+", 0x0000FF, "Budget", "Targets", "Plans align");
    document.Word_TypeParagraph();
    document.Word_SizedText("After", 0, std::nullopt, false);
    const DocxFile file = Saved(document);

    const auto blocks = file.blocks("word/document.xml");
    std::size_t at = 0;
    while (at < blocks.size() && !blocks[at].isTable) {
        ++at;
    }
    ASSERT_LT(at, blocks.size());
    ASSERT_GE(at, 1U);
    const DocxParagraph& label = blocks[at - 1].paragraph;
    EXPECT_EQ(label.text(), "4.2\tsee note");
    // The label sits at 288 twips, half of one indent level, not at the group's level-2 indent.
    EXPECT_EQ(label.indent, 288);

    const DocxTable& table = blocks[at].table;
    // In inches at 1440 twips each, that is 0.4, 1.8 and 4.1, the widths python-docx reports in
    // the other test.
    EXPECT_THAT(table.grid, ElementsAre(576, 2592, 5904));
    EXPECT_EQ(table.width, 576 + 2592 + 5904);
    ASSERT_EQ(table.rows.size(), 2U);
    ASSERT_EQ(table.rows[0].size(), 3U);
    ASSERT_EQ(table.rows[1].size(), 3U);
    struct CellWant {
        int width;
        const char* merge;
        const char* text;
        int halfPoints;
    };
    // Symbol at 28 points (56) and description at 10 (20), each merged down across both rows; the
    // continuing cells have no runs, so their size is never checked.
    const CellWant want[2][3] = {
        {{576, "restart", "+", 56}, {2592, "", "Budget", 24}, {5904, "restart", "Plans align", 20}},
        {{576, "continue", "", 0}, {2592, "", "Targets", 24}, {5904, "continue", "", 0}},
    };
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column));
            const DocxCell& cell = table.rows[row][column];
            const CellWant& w = want[row][column];
            EXPECT_EQ(cell.width, w.width);
            EXPECT_EQ(cell.merge, w.merge);
            EXPECT_EQ(cell.verticalAlignment, "center");
            ASSERT_EQ(cell.paragraphs.size(), 1U);
            EXPECT_EQ(cell.paragraphs[0].text(), w.text);
            for (const auto& run : cell.paragraphs[0].runs) {
                EXPECT_EQ(run.halfPoints, w.halfPoints);
            }
        }
    }
    const DocxRun& symbol = table.rows[0][0].paragraphs[0].runs.at(0);
    EXPECT_TRUE(symbol.bold);
    EXPECT_TRUE(symbol.shadow);
    EXPECT_EQ(symbol.colour, "FF0000");  // OLE colours are blue-green-red
    EXPECT_FALSE(table.rows[0][1].paragraphs[0].runs.at(0).bold);

    // Typing goes on after the table with the indent and font that were in force before it.
    const DocxParagraph& following = blocks.at(at + 1).paragraph;
    // 1152 = 2 × 576, the level of the "Group" paragraph before the table, and 24 half-points is
    // its 12 points.
    EXPECT_EQ(following.indent, 1152);
    EXPECT_EQ(following.text(), "");
    EXPECT_EQ(following.markHalfPoints, 24);
    EXPECT_FALSE(following.markBold);
    const DocxParagraph& after = blocks.at(at + 2).paragraph;
    EXPECT_EQ(after.text(), "After");
    EXPECT_EQ(after.runs.at(0).halfPoints, 24);
    EXPECT_FALSE(after.runs.at(0).bold);
}

// Paragraphs ended while keeping is on keep with the next; keeping carries over until set off,
// and a new document starts without it. A highlighted interaction's label and the paragraph
// before it keep with its table whatever is in force, the first row keeps with the second, and
// neither row splits.
TEST_F(DocxWordDocumentTest, HeadingsKeepWithWhatFollowsAndTablesStayWhole) {
    document.Word_NewDocument("T", "F");
    document.setKeepWithNext(true);
    document.Word_Section("Heading", 10, 2, false, true);
    document.Word_Paragraph("Name", 2, 12, true);
    document.setKeepWithNext(false);
    document.Word_TableRow("4.2", "note", "+", 0, "Own", "Other", "Described");
    document.Word_SizedText("Body", 1, 12, false);
    document.setKeepWithNext(true);
    document.Word_TableRow("4.2", "note", "-", 0, "Own", "Other", "Described");
    document.Word_SizedText("Kept body", 1, 12, false);
    const auto blocks = Saved(document).blocks("word/document.xml");

    // Blocks as "text" (a paragraph, "K" after it when it keeps with the next) or "table".
    std::vector<std::string> seen;
    // Each block becomes its text with " K" appended when it keeps with the next; each table adds
    // the word "table" and has its rows checked.
    for (const DocxBlock& block : blocks) {
        if (!block.isTable) {
            seen.push_back(block.paragraph.text() + (block.paragraph.keepWithNext ? " K" : ""));
            continue;
        }
        seen.push_back("table");
        const DocxTable& table = block.table;
        ASSERT_EQ(table.rows.size(), 2U);
        // No row may split across pages.
        EXPECT_THAT(table.rowsCantSplit, ElementsAre(true, true));
        for (int row = 0; row < 2; ++row) {
            for (const DocxCell& cell : table.rows[row]) {
                // Only the first row's cells keep with the next, which binds the first row to the
                // second.
                EXPECT_EQ(cell.paragraphs.at(0).keepWithNext, row == 0) << "row " << row;
            }
        }
    }
    // The first label keeps with its table although keeping was set off before it, while "Body"
    // shows the off state reaching ordinary text.
    EXPECT_THAT(seen, ElementsAre("", "", "Heading K", " K", "Name K", " K", "4.2\tnote K", "table",
                                  "Body", " K", "4.2\tnote K", "table", "Kept body K", " K"));

    // Left on, keeping ends with the document.
    document.Word_NewDocument("T", "F");
    document.Word_SizedText("New document", 0, 12, false);
    // Keeping was left on before the new document, yet none of its paragraphs keep with the next.
    for (const DocxParagraph& paragraph : Saved(document).bodyParagraphs()) {
        EXPECT_FALSE(paragraph.keepWithNext) << paragraph.text();
    }
}

TEST(DocxColourTest, ColoursOutsideTheRgbRangeBecomeColourOne) {
    struct Case {
        float colour;
        const char* hex;
    };
    // Output is in RGB order from the OLE colour's blue-green-red bytes, e.g. 0x123456 gives red
    // 56, green 34, blue 12, so "563412". Negative values, values above 0xFFFFFF, fractions, NaN
    // and infinity all give "010000", colour 1. The system colour turns negative as a signed
    // 32-bit value.
    const std::vector<Case> cases = {
        {0, "000000"},
        {255, "FF0000"},
        {0x00FF00, "00FF00"},
        {0xFF0000, "0000FF"},
        {0x123456, "563412"},
        {0xFFFFFF, "FFFFFF"},
        {-1, "010000"},
        {static_cast<float>(static_cast<std::int32_t>(0x80000005)), "010000"},  // system colour
        {0x1000000, "010000"},
        {12.5F, "010000"},
        {std::numeric_limits<float>::quiet_NaN(), "010000"},
        {std::numeric_limits<float>::infinity(), "010000"},
    };
    for (const auto& c : cases) {
        // ColourHex is static, so it is called with no document open.
        EXPECT_EQ(DocxWordDocument::ColourHex(c.colour), c.hex) << c.colour;
    }
}

TEST_F(DocxWordDocumentTest, PicturesAreStoredAndLinkedAndFitTheTextColumn) {
    struct Case {
        int width;
        int height;
        std::int64_t cx;
        std::int64_t cy;
    };
    // 96 pixels to the inch; wider than 6.5 inches shrinks to the column, keeping the shape.
    const std::vector<Case> cases = {
        {96, 48, 914400, 457200},
        {1248, 624, 5943600, 2971800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        DocxWordDocument report(OpenReportFile);
        report.Word_NewDocument("T", "F");
        const std::string png = PngPicture(c.width, c.height);
        report.Word_PastePicture(png);
        report.Word_TypeParagraph();
        const DocxFile file = Saved(report);

        // The stored part holds the pasted bytes unchanged.
        EXPECT_EQ(file.part("word/media/image1.png"), png);
        const auto paragraphs = file.bodyParagraphs();
        // Two opening paragraphs, the picture's paragraph and the typed one; the picture is the
        // only run of the third.
        ASSERT_EQ(paragraphs.size(), 4U);
        ASSERT_EQ(paragraphs[2].runs.size(), 1U);
        // The run's relationship id must resolve to the stored image.
        const std::string id = paragraphs[2].runs[0].pictureRelationship;
        EXPECT_EQ(file.relationships("word/_rels/document.xml.rels").at(id),
                  "image|media/image1.png");
        const std::string xml = file.part("word/document.xml");
        EXPECT_NE(xml.find("<wp:extent cx=\"" + std::to_string(c.cx) + "\" cy=\"" +
                           std::to_string(c.cy) + "\"/>"),
                  std::string::npos);
    }
}

TEST_F(DocxWordDocumentTest, PageBreakComesBeforeTheNextText) {
    document.Word_NewDocument("T", "F");
    document.Word_Paragraph("First", 0, 12, false);
    document.Word_PageBreak();
    document.Word_Section("Second", 16, 0, true, true);
    const auto paragraphs = Saved(document).bodyParagraphs();
    ASSERT_EQ(paragraphs.size(), 6U);
    EXPECT_EQ(paragraphs[2].text(), "First");
    // The break does not end "First"; it opens the next text's paragraph as its first run.
    EXPECT_FALSE(paragraphs[2].hasPageBreak());
    EXPECT_TRUE(paragraphs[3].hasPageBreak());
    EXPECT_TRUE(paragraphs[3].runs.at(0).pageBreak);
    EXPECT_EQ(paragraphs[3].text(), "Second");
}

TEST_F(DocxWordDocumentTest, RefusedInputAndFailedSavesLeaveNoFile) {
    document.Word_NewDocument("T", "F");
    // Bytes that are not a PNG are refused, whether they are an empty string or the header of
    // another format.
    EXPECT_THROW(document.Word_PastePicture("GIF89a not a png at all, really"), DocxError);
    EXPECT_THROW(document.Word_PastePicture(""), DocxError);

    // A missing parent folder, and a target that is the folder itself; neither may leave even a
    // partial file behind.
    for (const auto& target : {folder.path() / "missing" / "report.docx", folder.path()}) {
        SCOPED_TRACE(target);
        EXPECT_THROW(document.Word_SaveAndClose(target.string()), std::exception);
    }
    EXPECT_TRUE(folder.names().empty());

    // The document stays open after a failed save, as it was, and saves elsewhere whole.
    const DocxFile file = Saved(document);
    // Three paragraphs: the two opening ones and the one at the insertion point, unchanged by the
    // failed attempts.
    EXPECT_EQ(file.bodyParagraphs().size(), 3U);
    EXPECT_THAT(folder.names(), ElementsAre("report.docx"));

    // Closed: writing needs a new document.
    EXPECT_THROW(document.Word_Paragraph("late", 0, 12, false), DocxError);
    DocxWordDocument fresh(OpenReportFile);
    // A document never started with Word_NewDocument cannot be saved.
    EXPECT_THROW(fresh.Word_SaveAndClose(folder.file("x.docx").string()), DocxError);
}

TEST_F(DocxWordDocumentTest, ALongDocumentSavesWholeAfterAFailedSave) {
    // Megabytes of text, far past what the document keeps in memory at a time.
    constexpr int kParagraphs = 40000;
    document.Word_NewDocument("T", "F");
    for (int i = 0; i < kParagraphs; ++i) {
        // Indent level cycles 0 to 3 and bold alternates, so spot checks can predict each
        // paragraph.
        document.Word_Section("Practice " + std::to_string(i), 12, i % 4, i % 2 == 0, false);
    }
    // The failed save comes after far more text than the writer holds in memory, so the later save
    // must still include all of it.
    EXPECT_THROW(document.Word_SaveAndClose((folder.path() / "missing" / "report.docx").string()),
                 std::exception);
    document.Word_Paragraph("after the failed save", 0, 12, false);

    const auto paragraphs = Saved(document).bodyParagraphs();
    // Two opening paragraphs, 40000 sections, the text after the failure and the final insertion
    // paragraph.
    ASSERT_EQ(paragraphs.size(), 2U + kParagraphs + 2U);
    for (const int i : {0, 1, 12345, kParagraphs - 1}) {
        SCOPED_TRACE(i);
        const auto& paragraph = paragraphs[2 + static_cast<std::size_t>(i)];
        EXPECT_EQ(paragraph.text(), "Practice " + std::to_string(i));
        // For example, i = 12345 is level 1, so 576 twips, and not bold because it is odd.
        EXPECT_EQ(paragraph.indent, (i % 4) * 576);
        EXPECT_EQ(paragraph.runs.at(0).bold, i % 2 == 0);
    }
    EXPECT_EQ(paragraphs[2 + kParagraphs].text(), "after the failed save");
    EXPECT_THAT(folder.names(), ElementsAre("report.docx"));
}

}  // namespace
}  // namespace vrn::testing
