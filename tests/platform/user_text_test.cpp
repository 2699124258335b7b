#include "platform/user_text.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

// A user's text in the program's widgets: a one-line box takes it whole, and where it is shown
// it is shortened in one way, measuring no more of it than can show.

namespace vrn {
namespace {

QString words(qsizetype length) {
    return QStringLiteral("word ").repeated(length / 5 + 1).left(length);
}

TEST(UserText, ABoxKeepsTextsLongerThanTheWidgetsOwnLimitWhole) {
    const QString given = words(50000);
    QLineEdit plain;
    plain.setText(given);
    ASSERT_LT(plain.text().size(), given.size()) << "the widget's own limit is gone";

    QLineEdit box;
    keepWholeText(box);
    box.setText(given);
    EXPECT_EQ(box.text(), given);
    // Typed and pasted beyond it.
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClicks(&box, "typed");
    QGuiApplication::clipboard()->setText(given);
    box.paste();
    EXPECT_EQ(box.text(), given + "typed" + given);
}

TEST(UserText, ALineIsShortenedAtItsStartToTheWidthWithOneEllipsis) {
    const QFontMetricsF metrics(QApplication::font());
    const qreal width = metrics.averageCharWidth() * 30;
    struct Case {
        const char* name;
        QString text;
        bool goesOn;
        bool whole;
    };
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const Case cases[] = {
        {"a short text", "Walls", false, true},
        {"a short text with more to follow", "Walls", true, false},
        {"a text of words", words(1000), false, false},
        {"a text of 50,000 characters in one word", QString(50000, u'x'), false, false},
        {"characters of two halves", emoji.repeated(200), false, false},
        // Qt reads U+009C as the start of another variant of the text; a user's is a character.
        {"a text with U+009C", QStringLiteral("ab\u009Ccd"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = elidedLine(metrics, c.text, width, c.goesOn);
        if (c.whole) {
            EXPECT_EQ(shown, c.text);
            continue;
        }
        ASSERT_TRUE(shown.endsWith(kEllipsisChar)) << shown.toStdString();
        const QString start = shown.chopped(1);
        EXPECT_TRUE(c.text.startsWith(start));
        EXPECT_FALSE(start.endsWith(u' '));
        EXPECT_FALSE(!start.isEmpty() && start.back().isHighSurrogate());
        EXPECT_LE(metrics.horizontalAdvance(shown), width);
    }
}

// A path keeps what tells it from a file of the same name in another folder, or of another name
// in the same folder: its file name whole and the folders nearest to it, or, when even the file
// name does not fit, the file name's start and end.
TEST(UserText, APathIsShortenedAtItsStartAndKeepsItsFileName) {
    const QFontMetricsF metrics(QApplication::font());
    const qreal width = metrics.averageCharWidth() * 60;
    const QString folder = QStringLiteral("/home/ann/Organisation/Change Programme/Plans/") +
                           QStringLiteral("Regional Offices/").repeated(4);
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // What the end after "…" holds.
    enum class Kept { WholeFolders, FolderEnd, NameEnds };
    struct Case {
        const char* name;
        QString path;
        Kept kept;
        qsizetype keptEnd = 0;  // with NameEnds: characters of the end that show at least
    };
    const Case cases[] = {
        {"plan A", folder + "Change Programme Plan A.vrn", Kept::WholeFolders},
        {"plan B", folder + "Change Programme Plan B.vrn", Kept::WholeFolders},
        {"round 1", folder + "Round 1/matrix.vrn", Kept::WholeFolders},
        {"round 2", folder + "Round 2/matrix.vrn", Kept::WholeFolders},
        {"a nearest folder too long to show whole", folder + words(300) + " 3/matrix.vrn",
         Kept::FolderEnd},
        {"a file name of 50,000 characters", folder + QString(50000, u'x') + "Plan A.vrn",
         Kept::NameEnds, 10},
        {"another one", folder + QString(50000, u'x') + "Plan B.vrn", Kept::NameEnds, 10},
        {"a caption of 50,000 characters", words(50000) + "Plan C", Kept::NameEnds, 6},
        {"characters of two halves at both ends", folder + emoji.repeated(20000), Kept::NameEnds,
         2},
    };
    QStringList shownPaths;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = elidedPath(metrics, c.path, width);
        shownPaths << shown;
        EXPECT_LE(metrics.horizontalAdvance(shown), width);
        ASSERT_EQ(shown.count(kEllipsisChar), 1) << shown.toStdString();
        const QString start = shown.section(kEllipsisChar, 0, 0);
        const QString end = shown.section(kEllipsisChar, 1);
        EXPECT_TRUE(c.path.endsWith(end)) << shown.toStdString();
        EXPECT_FALSE(start.size() > 0 && start.back().isHighSurrogate());
        EXPECT_FALSE(end.size() > 0 && end.front().isLowSurrogate());
        const qsizetype slash = c.path.lastIndexOf('/');
        if (c.kept == Kept::NameEnds) {
            // A file name that does not fit shows without its folders.
            EXPECT_TRUE(c.path.mid(slash + 1).startsWith(start)) << shown.toStdString();
            EXPECT_GE(end.size(), c.keptEnd);
            continue;
        }
        EXPECT_TRUE(start.isEmpty()) << shown.toStdString();
        EXPECT_GT(end.size(), c.path.size() - slash) << "the nearest folder's end shows";
        if (c.kept == Kept::FolderEnd) {
            EXPECT_FALSE(end.startsWith('/') || end.front().isSpace()) << shown.toStdString();
            continue;
        }
        // As many whole folders as fit: one more does not.
        ASSERT_TRUE(end.startsWith('/')) << shown.toStdString();
        const qsizetype before = c.path.lastIndexOf('/', c.path.size() - end.size() - 1);
        EXPECT_GT(metrics.horizontalAdvance(kEllipsisChar + c.path.mid(before)), width);
    }
    EXPECT_EQ(shownPaths.size(), QSet<QString>(shownPaths.begin(), shownPaths.end()).size());
    // Narrower and narrower: the nearest folder's words go one by one, no blank after "…".
    const QString round = folder + "Round 1/matrix.vrn";
    for (qreal narrower = width; narrower > metrics.horizontalAdvance(kEllipsisChar);
         narrower -= 1) {
        const QString shown = elidedPath(metrics, round, narrower);
        EXPECT_LE(metrics.horizontalAdvance(shown), narrower);
        EXPECT_FALSE(shown.contains(kEllipsisChar + QStringLiteral(" "))) << shown.toStdString();
    }
    // What fits shows whole.
    EXPECT_EQ(elidedPath(metrics, "/plans/Plan A.vrn", width), "/plans/Plan A.vrn");
}

TEST(UserText, ATextIsFittedToRowsAndShortenedOnlyWhenItDoesNotFit) {
    const QFont font = QApplication::font();
    const QFontMetricsF metrics(font);
    const TextRoom room{metrics.averageCharWidth() * 40, 4};

    const QString lines = QStringLiteral("First line\r\nsecond\rthird");
    const FittedText asGiven = fitText(lines, font, room);
    EXPECT_EQ(asGiven.text, lines);
    EXPECT_FALSE(asGiven.shortened);

    for (const QString& text : {words(50000), QString(50000, u'x')}) {
        const FittedText fitted = fitText(text, font, room);
        EXPECT_TRUE(fitted.shortened);
        const QStringList rows = fitted.text.split(u'\n');
        EXPECT_EQ(rows.size(), room.rows);
        for (const QString& row : rows) {
            EXPECT_LE(metrics.horizontalAdvance(row), room.width);
        }
        EXPECT_TRUE(rows.back().endsWith(kEllipsisChar));
    }

    // A label shows the rows, and the whole text in its tool tip.
    QLabel label;
    showFittedText(label, QStringLiteral("<b>") + words(50000), 3);
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.text().count(u'\n'), 2);
    EXPECT_TRUE(label.text().startsWith(QStringLiteral("<b>word")));
    EXPECT_TRUE(label.toolTip().contains(QStringLiteral("&lt;b&gt;word")));
    showFittedText(label, QStringLiteral("Walls"), 3);
    EXPECT_EQ(label.text(), QStringLiteral("Walls"));
    EXPECT_TRUE(label.toolTip().isEmpty());
}

}  // namespace
}  // namespace vrn
