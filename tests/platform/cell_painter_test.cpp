#include "platform/cell_painter.h"
#include "platform/user_text.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vrn {
namespace {

// The fitting as it was before only the start of a long text was measured: the whole text wrapped
// at every size tried, then laid out for the lines that show. A cell paints nothing but what the
// fit holds (its font and its lines), so the same fit draws the same pixels.
namespace whole {

bool fitsWrapped(const QFont& font, const QSizeF& space, const QString& text) {
    const QRectF needed = QFontMetricsF(font).boundingRect(
        QRectF(0, 0, space.width(), std::numeric_limits<int>::max()),
        Qt::AlignCenter | Qt::TextWordWrap, text);
    return needed.width() <= space.width() + 0.5 && needed.height() <= space.height() + 0.5;
}

QString elideLines(const QFont& font, const QSizeF& space, const QString& text) {
    const QFontMetricsF metrics(font);
    const int room =
        std::max(1, static_cast<int>(std::floor(space.height() / metrics.lineSpacing())));
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(space.width());
        const bool last = lines.size() + 1 == room;
        const QString rest = last ? text.mid(line.textStart()).simplified()
                                  : text.mid(line.textStart(), line.textLength()).trimmed();
        lines << elidedLine(metrics, rest, space.width());
        if (last) {
            break;
        }
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

CellTextFit fitCellText(const QFont& font, const QSizeF& space, const QString& text) {
    QFont tried = font;
    const double start = font.pointSizeF();
    for (int step = 0; step <= 2; ++step) {
        const double points = start - step;
        if (step > 0 && points < 6.0) {
            break;
        }
        tried.setPointSizeF(points);
        if (fitsWrapped(tried, space, text)) {
            return CellTextFit{.font = tried, .shown = text, .elided = false};
        }
    }
    const QString shown = elideLines(tried, space, text);
    return CellTextFit{.font = tried, .shown = shown, .elided = shown != text};
}

}  // namespace whole

constexpr qsizetype kLong = 50000;

// `piece` repeated to `length` characters.
QString repeatedTo(const QString& piece, qsizetype length) {
    return piece.repeated(length / piece.size() + 1).left(length);
}

// A cell as the matrix window has them.
struct Cell {
    const char* what;
    QRectF rect;
    CellLook look;
};

std::vector<Cell> cells() {
    const auto look = [](double points, int orientation) {
        return CellLook{.cellOrientation = orientation, .fontSize = points};
    };
    return {
        {"the target axis title", QRectF(0, 0, 24.67, 180), look(10, CellLook::kTurned)},
        {"a practice", QRectF(0, 0, 180, 40), look(8, CellLook::kAlong)},
        {"a practice column", QRectF(0, 0, 40, 180), look(8, CellLook::kTurned)},
        {"a tall cell at 7 points", QRectF(0, 0, 120, 100), look(7, CellLook::kAlong)},
        {"a wide cell at 6 points", QRectF(0, 0, 400, 24), look(6, CellLook::kAlong)},
        {"a cell narrower than a letter", QRectF(0, 0, 7, 40), look(8, CellLook::kAlong)},
        {"a cell without room for text", QRectF(0, 0, 4, 4), look(8, CellLook::kAlong)},
        {"a cell of a letter or two", QRectF(0, 0, 18, 40), look(8, CellLook::kAlong)},
    };
}

// The fit and the tool tip of `text` in `cell`, now and as when the whole text was measured.
void expectFittedAsWhole(const Cell& cell, const QString& text, const std::string& what) {
    CellLook look = cell.look;
    look.text = text;
    const QFont font = cellFont(QGuiApplication::font(), look);
    const QSizeF space = cellTextSpace(cell.rect, look);
    const CellTextFit fit = fitCellText(font, space, text);
    const CellTextFit wanted = whole::fitCellText(font, space, text);
    SCOPED_TRACE(std::string(cell.what) + ", " + what);
    EXPECT_EQ(fit.font.toString().toStdString(), wanted.font.toString().toStdString());
    EXPECT_EQ(fit.shown.toStdString(), wanted.shown.toStdString());
    EXPECT_EQ(fit.elided, wanted.elided);
    EXPECT_EQ(cellToolTip(QGuiApplication::font(), cell.rect, look),
              wanted.elided ? text : QString());
}

const QString kWords = QStringLiteral("Alternative 7 moving the organisation to lean operation ");

TEST(CellTextFit, LongTextsShowAsWhenMeasuredWhole) {
    const QString arabic = QStringLiteral(u"نقل المؤسسة إلى التشغيل الرشيق ");
    const struct {
        const char* what;
        QString text;
    } texts[] = {
        {"a short name", QStringLiteral("Alternative 7")},
        {"50,000 characters of words", repeatedTo(kWords, kLong)},
        {"one word of 50,000 characters", QString(kLong, QLatin1Char('m'))},
        {"a word of 50,000 characters, then words",
         QString(kLong, QLatin1Char('m')) + QLatin1Char(' ') + kWords},
        {"words, then a word of 50,000 characters", kWords + QString(kLong, QLatin1Char('m'))},
        {"lines of their own", repeatedTo(QStringLiteral("Line of the name\n"), kLong)},
        {"three short lines", QStringLiteral("Lean\noperation\nnext year")},
        {"letters narrower than most",
         repeatedTo(QStringLiteral("illicit little filling "), kLong)},
        {"capitals", repeatedTo(QStringLiteral("MOVING THE WHOLE ORGANISATION "), kLong)},
        {"right to left", repeatedTo(arabic, kLong)},
        {"right to left among left to right",
         repeatedTo(QStringLiteral(u"Plan תכנית הייעול 7 of the year "), kLong)},
        {"accents as combining marks",
         repeatedTo(QStringLiteral(u"cafe\u0301 re\u0301sume\u0301 nai\u0308ve "), kLong)},
        {"a letter under 2,000 accents", QLatin1Char('a') + QString(2000, QChar(0x0301))},
        {"pairs of surrogates", repeatedTo(QStringLiteral(u"\U0001D49C\U0001D4B7 plan "), kLong)},
        {"ideographs without blanks", repeatedTo(QStringLiteral(u"組織全体の改革計画"), kLong)},
        {"50,000 blanks between two letters",
         QLatin1Char('a') + QString(kLong, QLatin1Char(' ')) + QLatin1Char('b')},
        {"words joined by zero-width spaces",
         repeatedTo(QStringLiteral(u"lean\u200Boperation\u200B"), kLong)},
        {"50,000 zero-width spaces", QLatin1Char('a') + QString(kLong, QChar(0x200B))},
    };
    for (const Cell& cell : cells()) {
        for (const auto& text : texts) {
            expectFittedAsWhole(cell, text.text, text.what);
        }
    }
}

// Qt's elision keeps the marks of direction of what it cuts off, so a mark far past what shows
// may be part of what shows: in a narrow cell, whose lines show a letter or two, and where a
// long text is cut after few characters.
TEST(CellTextFit, MarksOfDirectionPastWhatShowsAreKept) {
    const Cell narrow{"a cell of a letter or two", QRectF(0, 0, 18, 40), CellLook{.fontSize = 8}};
    for (const char16_t mark : {u'\u200E', u'\u200F', u'\u202A', u'\u202B', u'\u202C', u'\u202D',
                                u'\u202E', u'\u2066', u'\u2067', u'\u2068', u'\u2069'}) {
        expectFittedAsWhole(narrow,
                            repeatedTo(QStringLiteral("Plan of the year ") + QChar(mark), kLong),
                            "U+" + QString::number(mark, 16).toStdString());
    }
}

// Every length from a letter to several lines past what shows: the texts that fit, those that
// just do not, and the starts where a long text is cut, wherever that falls.
TEST(CellTextFit, EveryLengthShowsAsWhenMeasuredWhole) {
    const QString texts[] = {kWords, QStringLiteral(u"cafe\u0301 nai\u0308ve re\u0301sume\u0301 "),
                             QStringLiteral(u"נקודת מבט חדשה על התכנית ")};
    for (const Cell& cell : cells()) {
        for (const QString& piece : texts) {
            for (qsizetype length = 1; length <= 400; ++length) {
                expectFittedAsWhole(cell, repeatedTo(piece, length),
                                    std::to_string(length) + " characters");
            }
        }
    }
}

}  // namespace
}  // namespace vrn
