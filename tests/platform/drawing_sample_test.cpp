// The sample matrix drawn as the program draws it, then opened by the programs people use.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "model/vrn_matrix.h"
#include "platform/drawing_svg_page.h"
#include "platform/drawing_template.h"
#include "platform/svg_font_metrics.h"
#include "tests/support/child_process.h"
#include "tests/support/model_doubles/recording_main_view.h"
#include "tests/support/model_doubles/recording_matrix_window.h"
#include "tests/support/model_doubles/scripted_messages.h"
#include "tests/support/model_doubles/window_design.h"

namespace vrn {
namespace {

// Both paths come from preprocessor macros, so the tests read the project's own drawing templates
// and sample matrix.
const std::filesystem::path kTemplates = VRN_DRAWING_TEMPLATE_DIR;
const std::filesystem::path kSample = VRN_SAMPLE_MATRIX;

// SetUp reads the sample matrix into a fresh document and draws it. It draws again after
// DesignLikeTheMatrixWindow lays out the recording window, so the document ends up drawn against
// that design.
class SampleDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        document = std::make_shared<VRN_Matrix>();
        std::filebuf source;
        // std::filebuf::open returns null on failure; the assertion then stops the test before
        // Read runs on a closed buffer.
        ASSERT_NE(source.open(kSample, std::ios::in | std::ios::binary), nullptr);
        bool directions = false;
        document->Read(source, kSample.string(), &window, directions, {&mainView, true, &messages});
        document->Draw(1, 1);
        testing::DesignLikeTheMatrixWindow(window);
        document->Draw(1, 1);
    }

    // QTemporaryDir removes its folder and everything in it when the fixture is destroyed.
    std::filesystem::path Folder() const { return dir.path().toStdString(); }

    testing::RecordingMatrixWindow window;
    testing::RecordingMainView mainView;
    testing::ScriptedMessages messages;
    std::shared_ptr<VRN_Matrix> document;
    QTemporaryDir dir;
};

TEST_F(SampleDrawingTest, RendersToAPictureAndParsesAsSvgAndHtml) {
    // Both external programs must be on the path; if either is missing, the test is skipped rather
    // than failed.
    for (const char* tool : {"rsvg-convert", "xmllint"}) {
        if (!testing::ProgramOnPath(tool)) {
            GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it)";
        }
    }
    const DrawingTemplate layout = ReadDrawingTemplate(kTemplates / kDrawingTemplateFile);
    SvgDrawingPage page(layout, std::make_shared<SvgFontMetrics>(layout.font), OpenReportFile);
    auto stencil = DrawingStencilFile::Open(kTemplates / kDrawingStencilFile);
    // ReportVisio draws the read document onto the SVG page using the stencil's masters.
    document->ReportVisio(page, stencil.get(), stencil->Masters(), false);

    const auto svg = Folder() / "sample.svg";
    const auto html = Folder() / "sample.html";
    const auto png = Folder() / "sample.png";
    page.SaveSvg(svg);
    page.Export(html.string());
    // xmllint --noout exits 0 only for well-formed XML, so both the SVG and the HTML export must
    // be XML.
    EXPECT_EQ(testing::ChildProcess({"xmllint", "--noout", svg.string()}).wait().exitStatus, 0);
    EXPECT_EQ(testing::ChildProcess({"xmllint", "--noout", html.string()}).wait().exitStatus, 0);
    // The white background makes unpainted areas light, so only drawn ink counts toward the dark
    // pixels below.
    testing::ChildProcess render({"rsvg-convert", "--format=png", "--background-color=white",
                                  "--output", png.string(), svg.string()});
    ASSERT_EQ(render.wait().exitStatus, 0);

    QImage picture(QString::fromStdString(png.string()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 300);
    EXPECT_GT(picture.height(), 300);
    // A pixel counts as dark when its grey level is under 128, the darker half of the 0 to 255
    // scale.
    qint64 dark = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            dark += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    // Outlines, grid lines and text cover a few percent of the page, not nothing and not all.
    const double share = static_cast<double>(dark) / (picture.width() * picture.height());
    // For a 1000 by 800 picture, this means between 4000 and 400000 dark pixels.
    EXPECT_GT(share, 0.005);
    EXPECT_LT(share, 0.5);
}

// The ink of `picture`'s dark pixels: its leftmost and rightmost columns.
std::pair<int, int> InkColumns(const QImage& picture) {
    // Starting left at the width and right at -1 means a picture with no dark pixel yields left
    // greater than right, which the caller rejects.
    int left = picture.width();
    int right = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qGray(picture.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

// The drawing places its text by the measures of the font its SVG names; rsvg-convert must draw
// that font, at the width measured.
TEST(DrawingFontTest, TextIsDrawnAsWideAsItWasMeasured) {
    if (!testing::ProgramOnPath("rsvg-convert")) {
        GTEST_SKIP() << "rsvg-convert is not installed (scripts/setup.sh installs librsvg2-bin)";
    }
    const DrawingTemplate layout = ReadDrawingTemplate(kTemplates / kDrawingTemplateFile);
    const SvgFontMetrics metrics(layout.font);
    // The metrics report the family they found. It must equal the first name in the template's
    // comma-separated font list, or widths would be measured with a different font from the one
    // drawn.
    EXPECT_EQ(metrics.family().toStdString(), layout.font.substr(0, layout.font.find(',')))
        << "the first font the drawing names is not installed (fonts-dejavu-core has it)";

    const std::string line = "Cross-functional teams responsible for a product family (WMW iii)";
    constexpr double kPoints = 8;
    constexpr int kScale = 10;  // pixels per point
    // The width comes in points at the given size, the same units the SVG's viewBox and font-size
    // use below.
    const double measured = metrics.Width(line, kPoints);
    QTemporaryDir dir;
    const std::filesystem::path svg = dir.path().toStdString() + "/line.svg";
    const std::filesystem::path png = dir.path().toStdString() + "/line.png";
    // The picture is 4000 by 200 pixels for a 400 by 20 viewBox, so each viewBox unit, one point
    // here, is ten pixels wide; the text starts 10 units in.
    std::ofstream(svg) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kScale * 400
                       << "\" height=\"" << kScale * 20
                       << "\" viewBox=\"0 0 400 20\" font-family=\"" << layout.font
                       << "\"><text x=\"10\" y=\"12\" font-size=\"" << kPoints << "\">" << line
                       << "</text></svg>";
    testing::ChildProcess render({"rsvg-convert", "--format=png", "--background-color=white",
                                  "--output", png.string(), svg.string()});
    ASSERT_EQ(render.wait().exitStatus, 0);
    const auto [left, right] = InkColumns(QImage(QString::fromStdString(png.string())));
    ASSERT_LT(left, right);
    // The ink starts a glyph's side bearing after the pen and ends one before the advance, less
    // than a point each at this size; another font would be tens of points off.
    const double ink = static_cast<double>(right - left + 1) / kScale;
    // The ink must fit within the measured width and fall short of it by no more than two points.
    EXPECT_LE(ink, measured);
    EXPECT_GE(ink, measured - 2.0) << "drawn " << ink << " points, measured " << measured;
}

}  // namespace
}  // namespace vrn
