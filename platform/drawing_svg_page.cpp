/*
 * Stands in for a drawing program's page and shapes by keeping every shape as an array of numeric
 * cells addressed by name, and by rendering the page as SVG or as an HTML page holding that SVG.
 * Shapes are dropped from stencil masters and all share one SvgPageState, which holds the
 * template, the text measure and the two painting-order counters, so any shape's front and back
 * moves rank against every other shape on the page. Positions are in inches. Conversion to points
 * happens only when text is laid out. Saving goes through SaveDrawingFile, which turns any failure
 * into a DrawingError that names the path.
 */
#include "platform/drawing_svg_page.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "model/file/checked_save.h"
#include "platform/html_export_page.h"
#include "platform/svg_writer.h"

namespace vrn {

namespace {

// The order must match ShapeCell, because CellIndex's result indexes cells_ directly. The text is
// the cell name callers pass to Cell and setCell, compared exactly and case-sensitively.
constexpr std::array<const char*, static_cast<std::size_t>(ShapeCell::Count)> kCellNames{
    "PinX",   "PinY", "Width", "Height",         "Angle",         "BeginX",
    "BeginY", "EndX", "EndY",  "Para.HorzAlign", "VerticalAlign", "TopMargin"};

// Both values fall in Alignment's middle band (0.5 to 1.5), so a new shape's text starts centred
// both ways.
constexpr double kCentred = 1;
constexpr double kMiddle = 1;
// Top margin is kept in inches like the other cells. textLayout multiplies by 72, so this gives 4
// points, the same as kTextMargin on the other sides.
constexpr double kDefaultTopMargin = 4.0 / 72;  // four points
// Room kept between a shape's outline and its text on the other sides, in points.
constexpr double kTextMargin = 4;

// Linear search over the twelve names. An unknown name throws instead of returning an index.
std::size_t CellIndex(const std::string& name) {
    for (std::size_t i = 0; i < kCellNames.size(); ++i) {
        if (name == kCellNames[i]) {
            return i;
        }
    }
    throw DrawingError("A shape has no cell called '" + name + "'.");
}

// An alignment cell's value as 0 (left or top), 1 (centred) or 2 (right or bottom).
int Alignment(double value) {
    // Rounds to the nearest band, for example 0.4 gives 0, 0.5 and 1.5 give 1, and 1.6 gives 2.
    // Values outside 0 to 2 clamp to the end bands.
    return value < 0.5 ? 0 : value > 1.5 ? 2 : 1;
}

}  // namespace

// page_ is initialised before depth_, so the increment is valid. Each new shape takes the next
// frontmost number and lies above every shape placed before it.
SvgShape::SvgShape(std::shared_ptr<SvgPageState> page, const MasterDefinition& master, double x,
                   double y)
    : page_(std::move(page)), kind_(master.kind), look_(master.look), depth_(++page_->frontmost) {
    setCell(ShapeCell::PinX, x);
    setCell(ShapeCell::PinY, y);
    setCell(ShapeCell::Width, master.width);
    // A line has no height, and its begin and end both start at the drop point, so it has zero
    // length until its End cells are set.
    setCell(ShapeCell::Height, master.kind == MasterKind::Line ? 0 : master.height);
    setCell(ShapeCell::BeginX, x);
    setCell(ShapeCell::BeginY, y);
    setCell(ShapeCell::EndX, x);
    setCell(ShapeCell::EndY, y);
    setCell(ShapeCell::ParaHorzAlign, kCentred);
    setCell(ShapeCell::VerticalAlign, kMiddle);
    setCell(ShapeCell::TopMargin, kDefaultTopMargin);
}

double SvgShape::Cell(const std::string& name) const {
    return cells_[CellIndex(name)];
}

void SvgShape::setCell(const std::string& name, double value) {
    // The value is checked before the name is looked up, so a non-finite value on an unknown name
    // reports the value error.
    if (!std::isfinite(value)) {
        throw DrawingError("The cell '" + name + "' cannot take a value that is not a number.");
    }
    cells_[CellIndex(name)] = value;
}

void SvgShape::setStyle(const std::string& name) {
    const auto found = page_->layout.styles.find(name);
    if (found == page_->layout.styles.end()) {
        throw DrawingError("The drawing has no style called '" + name + "'.");
    }
    // Replaces the whole look, including what the master set, with the style's look.
    look_ = found->second;
}

void SvgShape::BringToFront() {
    // The counters are shared across the page, so the result ranks above every current shape. From
    // zero, the first shape is 1. SendToBack gives -1, -2 and so on below every shape.
    depth_ = ++page_->frontmost;
}

void SvgShape::SendToBack() {
    depth_ = --page_->backmost;
}

std::shared_ptr<DrawingHyperlink> SvgShape::AddHyperlink() {
    // Links accumulate, but link() exposes only the first one added.
    links_.push_back(std::make_shared<SvgHyperlink>());
    return links_.back();
}

DrawingTextLayout SvgShape::textLayout() const {
    if (kind_ == MasterKind::Line || text_.empty()) {
        return {};
    }
    // Cells are in inches and are converted to points. For example, a width of 1.5 becomes 108.
    // abs() lets a negative width or height still give a usable frame, and a negative top margin
    // is clamped to zero.
    const DrawingTextFrame frame{
        .width = std::abs(cell(ShapeCell::Width)) * kPointsPerInch,
        .height = std::abs(cell(ShapeCell::Height)) * kPointsPerInch,
        .leftMargin = kTextMargin,
        .rightMargin = kTextMargin,
        .topMargin = std::max(0.0, cell(ShapeCell::TopMargin) * kPointsPerInch),
        .bottomMargin = kTextMargin,
        .horizontalAlign = Alignment(cell(ShapeCell::ParaHorzAlign)),
        .verticalAlign = Alignment(cell(ShapeCell::VerticalAlign))};
    return LayOutDrawingText(*page_->measure, text_, frame, page_->layout.fontSize);
}

std::array<double, 4> SvgShape::extent() const {
    if (kind_ == MasterKind::Line) {
        const double x1 = cell(ShapeCell::BeginX), y1 = cell(ShapeCell::BeginY);
        const double x2 = cell(ShapeCell::EndX), y2 = cell(ShapeCell::EndY);
        return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    }
    const double angle = cell(ShapeCell::Angle);
    const double w = cell(ShapeCell::Width), h = cell(ShapeCell::Height);
    // Half the bounding box of a rectangle turned by Angle in radians. For w=2 and h=1, angle 0
    // gives halves of 1 and 0.5, and π/2 swaps them to 0.5 and 1.
    const double halfX = (std::abs(w * std::cos(angle)) + std::abs(h * std::sin(angle))) / 2;
    const double halfY = (std::abs(w * std::sin(angle)) + std::abs(h * std::cos(angle))) / 2;
    const double x = cell(ShapeCell::PinX), y = cell(ShapeCell::PinY);
    return {x - halfX, y - halfY, x + halfX, y + halfY};
}

void SvgShape::moveBy(double dx, double dy) {
    // Pin, begin and end move together, so both kinds of shape keep their geometry.
    for (const auto& [xCell, yCell] : {std::pair{ShapeCell::PinX, ShapeCell::PinY},
                                       std::pair{ShapeCell::BeginX, ShapeCell::BeginY},
                                       std::pair{ShapeCell::EndX, ShapeCell::EndY}}) {
        setCell(xCell, cell(xCell) + dx);
        setCell(yCell, cell(yCell) + dy);
    }
}

SvgDrawingPage::SvgDrawingPage(DrawingTemplate layout,
                               std::shared_ptr<const DrawingTextMeasure> measure,
                               ReportFileOpener openFile)
    : state_(std::make_shared<SvgPageState>(SvgPageState{std::move(layout), std::move(measure)})),
      width_(state_->layout.pageWidth),
      height_(state_->layout.pageHeight),
      openFile_(std::move(openFile)) {
    // Text layout dereferences the measure, so a missing measure is refused at construction rather
    // than at first layout.
    if (state_->measure == nullptr) {
        throw DrawingError("A drawing page needs the measure of its font.");
    }
}

std::shared_ptr<DrawingShape> SvgDrawingPage::Drop(const DrawingMaster& master, double x,
                                                   double y) {
    // Only masters built from a stencil file carry the MasterDefinition the shape needs.
    const auto* stencilMaster = dynamic_cast<const StencilMaster*>(&master);
    if (stencilMaster == nullptr) {
        throw DrawingError("The master '" + master.Name() + "' is not one of a drawing stencil.");
    }
    shapes_.push_back(std::make_shared<SvgShape>(state_, stencilMaster->definition(), x, y));
    return shapes_.back();
}

void SvgDrawingPage::CenterDrawing() {
    if (shapes_.empty()) {
        return;
    }
    double left = std::numeric_limits<double>::max(), bottom = left;
    double right = std::numeric_limits<double>::lowest(), top = right;
    for (const auto& shape : shapes_) {
        const auto [l, b, r, t] = shape->extent();
        left = std::min(left, l);
        bottom = std::min(bottom, b);
        right = std::max(right, r);
        top = std::max(top, t);
    }
    const DrawingTemplate& layout = state_->layout;
    // The page only grows, never shrinking below the template size. For example, shapes spanning 0
    // to 12 on an 11-wide page with margin 0.5 give width 13 and dx 0.5, so the drawing sits
    // exactly at the margin.
    width_ = std::max(layout.pageWidth, right - left + 2 * layout.margin);
    height_ = std::max(layout.pageHeight, top - bottom + 2 * layout.margin);
    const double dx = width_ / 2 - (left + right) / 2;
    const double dy = height_ / 2 - (bottom + top) / 2;
    for (const auto& shape : shapes_) {
        shape->moveBy(dx, dy);
    }
}

void SvgDrawingPage::Export(const std::string& path) {
    SaveDrawingFile(path, HtmlExportPage(*this), openFile_);
}

std::string SvgDrawingPage::Svg() const {
    return SvgDocument(*this);
}

void SvgDrawingPage::SaveSvg(const std::filesystem::path& path) const {
    SaveDrawingFile(path, Svg(), openFile_);
}

std::vector<const SvgShape*> SvgDrawingPage::paintingOrder() const {
    std::vector<const SvgShape*> order;
    order.reserve(shapes_.size());
    for (const auto& shape : shapes_) {
        order.push_back(shape.get());
    }
    // Sorting by ascending depth puts shapes sent to the back (negative depths) first. The stable
    // sort keeps drop order among equal depths.
    std::stable_sort(order.begin(), order.end(),
                     [](const SvgShape* a, const SvgShape* b) { return a->depth() < b->depth(); });
    return order;
}

void SaveDrawingFile(const std::filesystem::path& path, const std::string& content,
                     const ReportFileOpener& openFile) {
    // Failures from opening, writing or the read-back check are rethrown with the path prepended.
    try {
        const std::unique_ptr<SafeSaveFile> file = openFile(path);
        WriteChecked(*file, [&content](ByteSink& sink) { sink.Write(content); });
    } catch (const std::exception& error) {
        throw DrawingError("The drawing cannot be written to '" + path.string() +
                           "': " + error.what());
    }
}

}  // namespace vrn
