#include "platform/cell_painter.h"

#include "platform/user_text.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace vrn {

namespace {

constexpr int kBevelWidth = 1;
constexpr qreal kTextMargin = 2.0;
constexpr double kDefaultPoints = 8.0;
// A text that does not fit may shrink this many points, one at a time, but not below the
// smallest size that is still readable.
constexpr int kShrinkSteps = 2;
constexpr double kSmallestPoints = 6.0;
constexpr int kWrapFlags = Qt::AlignCenter | Qt::TextWordWrap;
// Characters read at first when counting a text's characters as a reader counts them; a letter
// with many accents may take more.
constexpr qsizetype kClusterLength = 16;
// The narrower letters (i, l, t, f, r) and the blank take about this share of a font's average
// character width.
constexpr double kNarrowLetterShare = 2.0 / 3.0;

bool fitsWrapped(const QFont& font, const QSizeF& space, const QString& text) {
    const QRectF needed = QFontMetricsF(font).boundingRect(
        QRectF(0, 0, space.width(), std::numeric_limits<int>::max()), kWrapFlags, text);
    return needed.width() <= space.width() + 0.5 && needed.height() <= space.height() + 0.5;
}

// How many points a text starting at `points` may shrink: kShrinkSteps, but not below
// kSmallestPoints.
int shrinkSteps(double points) {
    return std::clamp(static_cast<int>(std::floor(points - kSmallestPoints)), 0, kShrinkSteps);
}

// The length of the start of `text` that holds `graphemes` characters as a reader counts them
// (a letter with its accents, a pair of surrogates), or all of it. Only that start is read.
qsizetype graphemesLength(const QString& text, qsizetype graphemes) {
    if (graphemes >= text.size()) {
        return text.size();
    }
    for (qsizetype window = graphemes + kClusterLength;; window *= 2) {
        window = std::min(window, text.size());
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData(), window);
        qsizetype end = 0;
        for (qsizetype counted = 0; counted < graphemes && end >= 0; ++counted) {
            end = finder.toNextBoundary();
        }
        // Where the window ends, a character may go on.
        if (end >= 0 && (end < window || window == text.size())) {
            return end;
        }
        if (window == text.size()) {
            return text.size();
        }
    }
}

// How many characters `share` times the font's average width fill the lines `space` has room
// for at `metrics`, and one line more: a start that long rarely fits.
double fillingGraphemes(const QFontMetricsF& metrics, const QSizeF& space, double share) {
    const qreal width = metrics.averageCharWidth() * share;
    if (!(width > 0)) {
        return std::numeric_limits<double>::infinity();
    }
    const double rows = std::max(1.0, std::floor(space.height() / metrics.lineSpacing())) + 1;
    return rows * (std::ceil(space.width() / width) + 1);
}

// The length of the start of `text` that holds `graphemes` characters, or all of it.
qsizetype startLength(const QString& text, double graphemes) {
    return graphemes < static_cast<double>(text.size())
               ? graphemesLength(text, static_cast<qsizetype>(graphemes))
               : text.size();
}

// fitsWrapped, told by the first start of a long text that does not fit (nor, then, does the
// rest) without the rest being measured: first the start that fills the room and a line more,
// then four times as long.
bool fits(const QFont& font, const QSizeF& space, const QString& text) {
    for (double graphemes = fillingGraphemes(QFontMetricsF(font), space, 1);; graphemes *= 4) {
        const qsizetype start = startLength(text, graphemes);
        if (!fitsWrapped(font, space, text.left(start))) {
            return false;
        }
        if (start == text.size()) {
            return true;
        }
    }
}

// Adds the first `count` lines of `text` wrapped at word breaks to `lines`, each shortened to
// `width` (a single word can be wider); returns where the line after them starts, or none when
// the text ends before.
std::optional<qsizetype> addWrappedLines(const QFont& font, qreal width, const QString& text,
                                         int count, QStringList& lines) {
    if (count == 0) {
        // The first line starts where the text does; a line created, and so left to the layout's
        // end, would have the whole text shaped.
        return 0;
    }
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    std::optional<qsizetype> next;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (lines.size() == count) {
            next = line.textStart();
            break;
        }
        line.setLineWidth(width);
        lines << elidedLine(metrics, text.mid(line.textStart(), line.textLength()).trimmed(),
                            width);
    }
    layout.endLayout();
    return next;
}

// As many whole wrapped lines as there is room for; the last takes the rest of the text and ends
// in "…" when text is left, and so does a single word too long for a line. With `goesOn` (the
// text is the start of a longer one) none when the lines could differ from the longer text's:
// they run out before the last there is room for, or that last line is not followed by a line's
// width of text (the shapes of the letters next to where a start ends may differ).
std::optional<QString> elideLines(const QFont& font, const QSizeF& space, const QString& text,
                                  bool goesOn) {
    const QFontMetricsF metrics(font);
    const int room =
        std::max(1, static_cast<int>(std::floor(space.height() / metrics.lineSpacing())));
    QStringList lines;
    const std::optional<qsizetype> lastStart =
        addWrappedLines(font, space.width(), text, room - 1, lines);
    bool settled = false;
    if (lastStart) {
        const QString rest = text.mid(*lastStart).simplified();
        const QString& shown = lines.emplace_back(elidedLine(metrics, rest, space.width()));
        settled = goesOn && shown.endsWith(kEllipsisChar) &&
                  metrics.horizontalAdvance(rest.mid(shown.size() - 1)) > space.width();
    }
    if (goesOn && !settled) {
        return std::nullopt;
    }
    return lines.join(QLatin1Char('\n'));
}

// Whether `text` holds a mark that sets the direction of text (U+200E, U+200F, U+202A to U+202E,
// U+2066 to U+2069). Qt's elision keeps those of what it cuts off, however far.
bool holdsDirectionMarks(QStringView text) {
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    // A text with no character of their block (U+2000 to U+207F) is passed over fast.
    char16_t inBlock = 0;
    for (const char16_t* c = begin; c != end; ++c) {
        inBlock |= static_cast<char16_t>((*c >> 7) == 0x40);
    }
    return inBlock != 0 && std::any_of(begin, end, [](char16_t c) {
               return (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
                      (c >= 0x2066 && c <= 0x2069);
           });
}

// elideLines of `text`, laid out only as far as it shows: first a start that fills the room with
// the narrower letters and a line more, then four times as long, until a start tells. A text
// with marks of direction past the start is laid out whole.
QString elidedLines(const QFont& font, const QSizeF& space, const QString& text) {
    const QFontMetricsF metrics(font);
    for (double graphemes = fillingGraphemes(metrics, space, kNarrowLetterShare);; graphemes *= 4) {
        const qsizetype start = startLength(text, graphemes);
        if (start == text.size() || holdsDirectionMarks(QStringView(text).sliced(start))) {
            return *elideLines(font, space, text, false);
        }
        if (std::optional<QString> shown = elideLines(font, space, text.left(start), true)) {
            return *shown;
        }
    }
}

// The screen luminance of an sRGB colour as APCA takes it, with its soft clamp near black.
double screenLuminance(const QColor& color) {
    constexpr double kGamma = 2.4;
    constexpr double kBlackThreshold = 0.022;
    constexpr double kBlackClamp = 1.414;
    const double y = 0.2126729 * std::pow(color.redF(), kGamma) +
                     0.7151522 * std::pow(color.greenF(), kGamma) +
                     0.0721750 * std::pow(color.blueF(), kGamma);
    return y < kBlackThreshold ? y + std::pow(kBlackThreshold - y, kBlackClamp) : y;
}

// How far text of luminance `text` stands out from a background of luminance `back`; dark text
// on a light background and light text on a dark one follow curves of their own.
double lightnessContrast(double back, double text) {
    constexpr double kScale = 1.14;
    if (back > text) {
        return (std::pow(back, 0.56) - std::pow(text, 0.57)) * kScale;
    }
    return (std::pow(text, 0.62) - std::pow(back, 0.65)) * kScale;
}

}  // namespace

QColor readableTextColor(const QColor& back, const QColor& usual) {
    if (!back.isValid()) {
        return usual;
    }
    const double luminance = screenLuminance(back);
    const double onBlack = lightnessContrast(luminance, screenLuminance(Qt::black));
    const double onWhite = lightnessContrast(luminance, screenLuminance(Qt::white));
    return onWhite > onBlack ? QColor(Qt::white) : QColor(Qt::black);
}

QSizeF cellTextSpace(const QRectF& rect, const CellLook& look) {
    const QSizeF inner = rect.adjusted(kTextMargin, kTextMargin, -kTextMargin, -kTextMargin).size();
    const QSizeF space = look.cellOrientation == CellLook::kTurned ? inner.transposed() : inner;
    return space.expandedTo(QSizeF(0, 0));
}

QFont cellFont(const QFont& base, const CellLook& look) {
    QFont font = base;
    font.setPointSizeF(look.fontSize > 0 ? look.fontSize : kDefaultPoints);
    font.setBold(look.fontBold);
    font.setItalic(look.fontItalic);
    font.setUnderline(look.fontUnderline);
    return font;
}

CellTextFit fitCellText(const QFont& font, const QSizeF& space, const QString& text) {
    QFont tried = font;
    const double start = font.pointSizeF();
    for (int step = 0; step <= shrinkSteps(start); ++step) {
        tried.setPointSizeF(start - step);
        if (fits(tried, space, text)) {
            return CellTextFit{.font = tried, .shown = text, .elided = false};
        }
    }
    const QString shown = elidedLines(tried, space, text);
    return CellTextFit{.font = tried, .shown = shown, .elided = shown != text};
}

QString cellToolTip(const QFont& base, const QRectF& rect, const CellLook& look) {
    if (rect.isEmpty() || look.text.isEmpty()) {
        return {};
    }
    return fitCellText(cellFont(base, look), cellTextSpace(rect, look), look.text).elided
               ? look.text
               : QString();
}

void paintCell(QPainter& painter, const QRectF& rect, const CellLook& look,
               const QPalette& palette) {
    if (rect.isEmpty()) {
        return;
    }
    painter.save();
    const QBrush fill(look.backColor.isValid() ? look.backColor : palette.color(QPalette::Button));
    qDrawShadePanel(&painter, rect.toAlignedRect(), palette, look.pressed, kBevelWidth, &fill);

    const CellTextFit fit =
        fitCellText(cellFont(painter.font(), look), cellTextSpace(rect, look), look.text);
    painter.setFont(fit.font);
    painter.setPen(readableTextColor(look.backColor, palette.color(QPalette::ButtonText)));
    painter.setClipRect(rect);

    QRectF textRect = rect.adjusted(kTextMargin, kTextMargin, -kTextMargin, -kTextMargin);
    if (look.pressed) {
        textRect.translate(1, 1);
    }
    if (look.cellOrientation == CellLook::kTurned) {
        // Turn about the centre and lay the text out along the cell's height.
        const QPointF centre = textRect.center();
        painter.translate(centre);
        painter.rotate(-90);
        textRect = QRectF(-textRect.height() / 2, -textRect.width() / 2, textRect.height(),
                          textRect.width());
    }
    painter.drawText(textRect, fit.elided ? int(Qt::AlignCenter) : kWrapFlags, fit.shown);
    painter.restore();
}

}  // namespace vrn
