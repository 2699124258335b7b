/*
 * Recovers the text a widget paints, line by line, without looking at pixels. paintedLines renders
 * the widget into a TextDevice, which takes its size and resolution from the widget and hands the
 * painter a TextEngine; that engine ignores every drawing call except text and gathers the runs by
 * rounded baseline in a sorted map. paintedLines then walks the map top to bottom and drops a line
 * that repeats the line kept before it one pixel lower.
 */
#include "tests/app/shell/painted_lines.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <map>

namespace vrn::testing {

namespace {

// Keeps the text a painter draws and nothing else.
class TextEngine : public QPaintEngine {
public:
    TextEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    // The rounded baseline is the map key, so runs a fraction of a pixel apart join one line, and
    // the map keeps the lines ordered top to bottom.
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        // Runs of one line follow each other from left to right.
        lines_[std::lround(at.y())] += item.text();
    }
    Type type() const override { return User; }

    const std::map<long, QString>& lines() const { return lines_; }

private:
    std::map<long, QString> lines_;
};

// A device of the widget's size and resolution that paints into a TextEngine.
class TextDevice : public QPaintDevice {
public:
    explicit TextDevice(const QWidget& like) : like_(like) {}
    ~TextDevice() override = default;

    // paintEngine is const, which is why engine_ is mutable.
    QPaintEngine* paintEngine() const override { return &engine_; }
    const TextEngine& engine() const { return engine_; }

protected:
    // Every metric comes from the widget so text is laid out at its size and resolution; the pixel
    // ratios are rounded because metric returns an int.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return like_.width();
            case PdmHeight:
                return like_.height();
            case PdmWidthMM:
                return like_.widthMM();
            case PdmHeightMM:
                return like_.heightMM();
            case PdmNumColors:
                return like_.colorCount();
            case PdmDepth:
                return like_.depth();
            case PdmDpiX:
                return like_.logicalDpiX();
            case PdmDpiY:
                return like_.logicalDpiY();
            case PdmPhysicalDpiX:
                return like_.physicalDpiX();
            case PdmPhysicalDpiY:
                return like_.physicalDpiY();
            case PdmDevicePixelRatio:
                return static_cast<int>(std::lround(like_.devicePixelRatio()));
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(
                    std::lround(like_.devicePixelRatio() * devicePixelRatioFScale()));
        }
        return QPaintDevice::metric(metric);
    }

private:
    const QWidget& like_;
    mutable TextEngine engine_;
};

}  // namespace

QStringList paintedLines(QWidget& widget, const QRect& area) {
    TextDevice device(widget);
    // The flags leave out DrawChildren, so only the widget itself is painted, clipped to area.
    widget.render(&device, QPoint(), QRegion(area), QWidget::DrawWindowBackground);
    QStringList lines;
    // previous starts at 0 but is read only after the first line, which the isEmpty test always
    // keeps.
    long previous = 0;
    for (const auto& [baseline, text] : device.engine().lines()) {
        // A line is dropped only when it equals the last kept one and its baseline is at most one
        // below the previous baseline: "Total" at 20 and again at 21 gives one line, at 20 and 40
        // gives two.
        if (lines.isEmpty() || text != lines.back() || baseline - previous > 1) {
            lines << text;
        }
        previous = baseline;
    }
    return lines;
}

}  // namespace vrn::testing
