/*
 * Drives the options dialog through its real widgets, found by object name, and checks three
 * results: the ini file behind a QtSettingsStore in a temporary folder, the shared Preferences
 * object, and the font size held by a fake active matrix. Each test builds a fresh fixture, so the
 * ini starts with no keys and the preferences start from their defaults plus two paths. Numbers
 * are typed with enter(), which sends editingFinished as leaving the box would; a plain setText
 * leaves the box unchecked until OK. A ScriptedPrompt supplies colour and file answers in the
 * order they are queued and records each question asked.
 */
#include "app/shell/options_dialog.h"
#include "platform/cell_button.h"
#include "platform/qt_settings_store.h"
#include "platform/testing/scripted_prompt.h"
#include "tests/model/file/pipe_reader_release.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vrn {
namespace {

// Takes the place of the active matrix and only records the size the dialog sets; it starts at 12,
// which is what TxtFontSize shows when this matrix is passed.
class FakeMatrixFont : public ActiveMatrixFont {
public:
    qint16 practiceFontSize() const override { return size; }
    void setPracticeFontSize(qint16 points) override { size = points; }

    qint16 size = 12;
};

class OptionsDialogTest : public ::testing::Test {
protected:
    // The store is built here from a path in dir_, which works because dir_ is declared before
    // store_ and so is constructed first. The two paths give the Internet tab known text to show.
    OptionsDialogTest() : store_(QtSettingsStore::forIniFile(dir_.filePath("Vrn.ini"))) {
        prefs_.VisioTemplatePath = "/opt/templates";
        prefs_.Browser_Path = "/usr/bin/browser";
    }

    // The dialog takes the fixture's members by reference, so each must outlive it; passing null
    // for the matrix makes the font size come from the preferences instead.
    std::unique_ptr<OptionsDialog> makeDialog(ActiveMatrixFont* matrix) {
        return std::make_unique<OptionsDialog>(prefs_, *store_, prompt_, matrix);
    }

    QLineEdit* box(const OptionsDialog& dialog, const char* name) {
        auto* found = dialog.findChild<QLineEdit*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Defaults to QPushButton because most lookups are buttons that are then clicked.
    template <typename Widget = QPushButton>
    Widget* widget(const OptionsDialog& dialog, const char* name) {
        auto* found = dialog.findChild<Widget*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Several swatches share the object name lblColor, so they are told apart by their Index
    // property; when none matches, the test is marked failed and null is returned.
    CellButton* swatch(const OptionsDialog& dialog, int index) {
        for (CellButton* candidate : dialog.findChildren<CellButton*>("lblColor")) {
            if (candidate->property("Index").toInt() == index) {
                return candidate;
            }
        }
        ADD_FAILURE() << "no swatch " << index;
        return nullptr;
    }

    // Types text into a box and leaves it.
    static void enter(QLineEdit* box, const QString& text) {
        box->setText(text);
        emit box->editingFinished();
    }

    // Reads through a QSettings of its own on the same ini file rather than through store_; keys
    // take the form "Group/Key".
    QString stored(const char* key) {
        QSettings ini(dir_.filePath("Vrn.ini"), QSettings::IniFormat);
        return ini.value(key).toString();
    }

    QStringList storedKeys() {
        QSettings ini(dir_.filePath("Vrn.ini"), QSettings::IniFormat);
        return ini.allKeys();
    }

    // Declared first so the folder exists before store_ is built from a path inside it, and,
    // destroyed last, it outlives every member that uses it.
    QTemporaryDir dir_;
    std::unique_ptr<QtSettingsStore> store_;
    Preferences prefs_;
    ScriptedPrompt prompt_;
    FakeMatrixFont matrix_;
};

// With the defaults 600, 600 and 2700, the group cell is 600 by 1200, the first practice cell
// starts 600 to the right of it and is 2700 wide, and the second shares its left edge and sits 600
// below it.
TEST_F(OptionsDialogTest, ShowsThePreferencesAndLaysThePreviewOut) {
    auto dialog = makeDialog(&matrix_);
    EXPECT_EQ(dialog->objectName(), "frmOptions");
    EXPECT_EQ(dialog->windowTitle(), "Options");
    auto* tabs = widget<QTabWidget>(*dialog, "SSTab1");
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), "Formating");
    EXPECT_EQ(tabs->tabText(3), "Internet");
    EXPECT_EQ(box(*dialog, "txtPGHeight")->text(), "600");
    EXPECT_EQ(box(*dialog, "txtPHeight")->text(), "600");
    EXPECT_EQ(box(*dialog, "txtPWidth")->text(), "2700");
    EXPECT_EQ(box(*dialog, "TxtFontSize")->text(), "12");  // the active matrix's
    EXPECT_EQ(box(*dialog, "txtTemplateDir")->text(), "/opt/templates");
    EXPECT_EQ(box(*dialog, "txtBrowser")->text(), "/usr/bin/browser");
    // Swatches 0 to 4 show the five colours; a sixth, index 5, exists but stays hidden.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(swatch(*dialog, i)->backColor(), prefs_.color(i)) << i;
        EXPECT_FALSE(swatch(*dialog, i)->isHidden()) << i;
    }
    EXPECT_TRUE(swatch(*dialog, 5)->isHidden());
    EXPECT_EQ(swatch(*dialog, 4)->text(), "Blank Row Color");

    auto* group = widget<CellButton>(*dialog, "btnPG");
    auto* first = widget<CellButton>(*dialog, "btnP1");
    auto* second = widget<CellButton>(*dialog, "btnP2");
    EXPECT_EQ(group->cellWidth(), 600);
    EXPECT_EQ(group->cellHeight(), 1200);
    EXPECT_EQ(first->left(), group->left() + 600);
    EXPECT_EQ(first->cellWidth(), 2700);
    EXPECT_EQ(second->left(), first->left());
    EXPECT_EQ(second->top(), first->top() + 600);
    EXPECT_EQ(second->fontSize(), 12);
}

TEST_F(OptionsDialogTest, OkStoresEveryKey) {
    auto dialog = makeDialog(&matrix_);
    enter(box(*dialog, "txtPGHeight"), "650");
    enter(box(*dialog, "txtPHeight"), "700.5");
    enter(box(*dialog, "txtPWidth"), "3000");
    enter(box(*dialog, "TxtFontSize"), "14");
    box(*dialog, "txtTemplateDir")->setText("/srv/visio");
    box(*dialog, "txtBrowser")->setText("/usr/bin/other browser");
    // Each queued answer is used by the next colour question, so it must be queued just before its
    // swatch is clicked.
    prompt_.answerColor(QColor(1, 2, 3));
    swatch(*dialog, 2)->click();
    prompt_.answerColor(QColor(4, 5, 6));
    swatch(*dialog, 4)->click();
    const qint32 blankBefore = prefs_.BlankColor;

    widget(*dialog, "cmdOK")->click();

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(stored("VRNSettings/VisioTemplatePath"), "/srv/visio");
    EXPECT_EQ(stored("Directories/BrowserPath"), "/usr/bin/other browser");
    EXPECT_EQ(stored("VRNSettings/PracticeGroupHeight"), "650");
    EXPECT_EQ(stored("VRNSettings/PracticeHeight"), "700.5");
    EXPECT_EQ(stored("VRNSettings/PracticeWidth"), "3000");
    EXPECT_EQ(stored("VRNSettings/Def_PracticeFontSize"), "14");
    // Colours are stored as decimal integers with red in the low byte: QColor(1, 2, 3) becomes
    // 0x030201, that is 197121, while the untouched Color_0 keeps 8454016, which is 0x80FF80.
    EXPECT_EQ(stored("Colors/Color_0"), "8454016");
    EXPECT_EQ(stored("Colors/Color_1"), "255");
    EXPECT_EQ(stored("Colors/Color_2"), QString::number(0x030201));
    EXPECT_EQ(stored("Colors/Color_3"), "13619151");
    EXPECT_EQ(stored("Colors/Color_4"), QString::number(0x060504));
    // PracticeColor follows swatch 2 and BlankColor follows swatch 4 in the file.
    EXPECT_EQ(stored("VRNSettings/PracticeColor"), QString::number(0x030201));
    EXPECT_EQ(stored("VRNSettings/BlankColor"), QString::number(0x060504));
    EXPECT_EQ(stored("VRNSettings/Show_No_Sponsor"), "False");
    // Fourteen is exactly the number of keys checked above, so OK writes no others.
    EXPECT_EQ(storedKeys().size(), 14);

    // The run's values, used at once.
    EXPECT_EQ(prefs_.VisioTemplatePath, "/srv/visio");
    EXPECT_EQ(prefs_.Browser_Path, "/usr/bin/other browser");
    EXPECT_EQ(prefs_.PracticeGroupHeight, 650);
    EXPECT_EQ(prefs_.PracticeHeight, 700.5);
    EXPECT_EQ(prefs_.PracticeWidth, 3000);
    // The new size reaches the matrix and Practice_Font_Size at OK, while the Def_PracticeFontSize
    // field keeps 10 even though its ini key was written as 14.
    EXPECT_EQ(matrix_.size, 14);
    EXPECT_EQ(prefs_.Practice_Font_Size, 14);  // for the windows opened from now on
    EXPECT_EQ(prefs_.Def_PracticeFontSize, 10);
    EXPECT_EQ(prefs_.Color_2, 0x030201);
    EXPECT_EQ(prefs_.PracticeColor, 0x030201);
    EXPECT_EQ(prefs_.BlankColor, blankBefore);  // until the next start
    // Nothing was reported to the user during the run.
    EXPECT_TRUE(prompt_.problems().isEmpty());
}

// Each bad entry puts back the box's last accepted text without asking the user anything and
// leaves the preview and the matrix as they were. Text, a zero, too large font sizes, a negative
// width, 1e40 and an empty box are all refused.
TEST_F(OptionsDialogTest, ABadNumberIsPutBackSilently) {
    struct Case {
        const char* box;
        const char* text;
        const char* restored;
    };
    const Case cases[] = {
        {"TxtFontSize", "abc", "12"},     {"TxtFontSize", "0", "12"},
        {"TxtFontSize", "40000", "12"},   {"TxtFontSize", "5000", "12"},
        {"txtPWidth", "wide", "2700"},    {"txtPWidth", "-15", "2700"},
        {"txtPHeight", "1e40", "600"},    {"txtPGHeight", "", "600"},
        {"txtPHeight", "9000000", "600"},  // twice that is beyond the preview
    };
    auto dialog = makeDialog(&matrix_);
    auto* first = widget<CellButton>(*dialog, "btnP1");
    // All cases run in one dialog, so each restore also shows that no earlier case changed the
    // accepted values.
    for (const Case& c : cases) {
        enter(box(*dialog, c.box), c.text);
        EXPECT_EQ(box(*dialog, c.box)->text(), c.restored) << c.box << " " << c.text;
        EXPECT_EQ(first->cellWidth(), 2700) << c.box << " " << c.text;
        EXPECT_EQ(first->cellHeight(), 600) << c.box << " " << c.text;
        EXPECT_EQ(first->fontSize(), 12) << c.box << " " << c.text;
    }
    EXPECT_TRUE(prompt_.questions().empty());
    EXPECT_EQ(matrix_.size, 12);
}

// A good value, even with spaces around it as in " 3100 ", redraws the preview cells at once, but
// neither the preferences nor the matrix change before OK.
TEST_F(OptionsDialogTest, AGoodNumberRedrawsThePreviewOnly) {
    auto dialog = makeDialog(&matrix_);
    enter(box(*dialog, "txtPWidth"), " 3100 ");
    enter(box(*dialog, "TxtFontSize"), "9");
    EXPECT_EQ(widget<CellButton>(*dialog, "btnP2")->cellWidth(), 3100);
    EXPECT_EQ(widget<CellButton>(*dialog, "btnPG")->fontSize(), 9);
    EXPECT_EQ(prefs_.PracticeWidth, 2700);
    EXPECT_EQ(matrix_.size, 12);
}

// Without editingFinished the box was never checked; OK still checks it, puts back 2700 and stores
// that.
TEST_F(OptionsDialogTest, OkPutsBackABoxThatWasNeverLeft) {
    auto dialog = makeDialog(&matrix_);
    box(*dialog, "txtPWidth")->setText("abc");
    widget(*dialog, "cmdOK")->click();
    EXPECT_EQ(stored("VRNSettings/PracticeWidth"), "2700");
    EXPECT_EQ(prefs_.PracticeWidth, 2700);
}

// Restore Defaults fills only the boxes and the preview: PracticeHeight stays 900 and the matrix
// stays 12 until OK, which also takes the group height from 800 to 600.
TEST_F(OptionsDialogTest, RestoreDefaultsFillsTheBoxesAndOkAppliesThem) {
    prefs_.PracticeGroupHeight = 800;
    prefs_.PracticeHeight = 900;
    auto dialog = makeDialog(&matrix_);
    widget(*dialog, "btnRestoreDefaults")->click();
    EXPECT_EQ(box(*dialog, "txtPWidth")->text(), "2300");
    EXPECT_EQ(box(*dialog, "txtPHeight")->text(), "600");
    EXPECT_EQ(box(*dialog, "TxtFontSize")->text(), "10");
    EXPECT_EQ(widget<CellButton>(*dialog, "btnP1")->cellWidth(), 2300);
    // A box that does not convert goes back to what the dialog shows, the default.
    enter(box(*dialog, "txtPHeight"), "tall");
    EXPECT_EQ(box(*dialog, "txtPHeight")->text(), "600");
    EXPECT_EQ(prefs_.PracticeHeight, 900);
    EXPECT_EQ(matrix_.size, 12);

    widget(*dialog, "cmdOK")->click();
    EXPECT_EQ(prefs_.PracticeWidth, 2300);
    EXPECT_EQ(prefs_.PracticeHeight, 600);
    EXPECT_EQ(prefs_.PracticeGroupHeight, 600);
    EXPECT_EQ(matrix_.size, 10);
}

// Cancel drops everything done in the dialog: a chosen colour, a cancelled colour question,
// Restore Defaults and a new font size.
TEST_F(OptionsDialogTest, CancelLeavesThePreferencesTheMatrixAndTheSettingsAsTheyWere) {
    prefs_.PracticeHeight = 900;
    const Preferences before = prefs_;
    auto dialog = makeDialog(&matrix_);
    prompt_.answerColor(QColor(0, 0, 255));
    swatch(*dialog, 0)->click();
    prompt_.cancel();
    swatch(*dialog, 2)->click();
    widget(*dialog, "btnRestoreDefaults")->click();
    enter(box(*dialog, "TxtFontSize"), "20");
    widget(*dialog, "cmdCancel")->click();

    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // The failure message lists any keys that were found.
    EXPECT_TRUE(storedKeys().isEmpty()) << storedKeys().join(", ").toStdString();
    EXPECT_EQ(prefs_, before);
    EXPECT_EQ(matrix_.size, 12);
    // The next start reads what was there before.
    EXPECT_EQ(Preferences::load(*store_).Color_0, 0x80FF80);
}

// A cancelled question leaves the swatch as it was, and the question's text, flags and starting
// colour are recorded.
TEST_F(OptionsDialogTest, ASwatchAsksForItsColourAndOkStoresIt) {
    auto dialog = makeDialog(&matrix_);
    prompt_.cancel();
    swatch(*dialog, 2)->click();
    ASSERT_EQ(prompt_.questions().size(), 1u);
    const ScriptedPrompt::Question& question = prompt_.questions()[0];
    EXPECT_EQ(question.kind, ScriptedPrompt::Kind::Color);
    EXPECT_EQ(question.text, "Choose new color");
    EXPECT_EQ(question.flags, ColorDialogFlags::RgbInit);
    // The starting colour QColor(0xC0, 0xFF, 0xFF) is the swatch's 0xFFFFC0 read with red in the
    // low byte.
    EXPECT_EQ(question.initialColor, QColor(0xC0, 0xFF, 0xFF));
    EXPECT_EQ(swatch(*dialog, 2)->backColor(), 0xFFFFC0);

    prompt_.answerColor(QColor(0, 0, 255));
    swatch(*dialog, 0)->click();
    // Blue, QColor(0, 0, 255), becomes 0xFF0000 in the same low-byte-red order.
    EXPECT_EQ(swatch(*dialog, 0)->backColor(), 0xFF0000);
    EXPECT_EQ(prefs_.Color_0, 0x80FF80);  // the run's colours change only at OK
    widget(*dialog, "cmdOK")->click();
    EXPECT_EQ(stored("Colors/Color_0"), QString::number(0xFF0000));
    EXPECT_EQ(stored("Colors/Color_2"), "16777152");
    EXPECT_EQ(prefs_.Color_0, 0xFF0000);
}

// 0x8000000F has its top bit set, so as a qint32 it is negative; after a cancelled question it is
// written back unchanged as the signed -2147483633.
TEST_F(OptionsDialogTest, ACancelledSystemColourIsStoredUnchanged) {
    prefs_.Color_3 = static_cast<qint32>(0x8000000F);
    auto dialog = makeDialog(&matrix_);
    prompt_.cancel();
    swatch(*dialog, 3)->click();
    widget(*dialog, "cmdOK")->click();
    EXPECT_EQ(stored("Colors/Color_3"), "-2147483633");
}

// The template lookup keeps only the folder of the chosen file, while the browser lookup keeps the
// whole path; a missing file, a cancelled question or a named pipe leaves the box as it was.
TEST_F(OptionsDialogTest, LookupsTakeAnExistingFilesFolderOrPath) {
    const QString file = dir_.filePath("Basic Diagram.VST");
    {
        QFile created(file);
        ASSERT_TRUE(created.open(QIODevice::WriteOnly));
    }
    auto dialog = makeDialog(&matrix_);
    prompt_.answerText(file);
    widget(*dialog, "btnLookup")->click();
    EXPECT_EQ(box(*dialog, "txtTemplateDir")->text(), dir_.path());
    ASSERT_EQ(prompt_.questions().size(), 1u);
    EXPECT_EQ(prompt_.questions()[0].text, "Template Directory (select 'Basic Diagram.VST' !!)");
    EXPECT_EQ(prompt_.questions()[0].file.filter, "All Files (*.*)|*.*");
    EXPECT_EQ(prompt_.questions()[0].file.flags, 4);

    // Both the missing file and the cancel must leave the folder found first.
    prompt_.answerText(dir_.filePath("missing.exe"));
    widget(*dialog, "btnLookup")->click();
    prompt_.cancel();
    widget(*dialog, "btnLookup")->click();
    EXPECT_EQ(box(*dialog, "txtTemplateDir")->text(), dir_.path());

    prompt_.answerText(file);
    widget(*dialog, "btnLoookupBrowser")->click();
    EXPECT_EQ(box(*dialog, "txtBrowser")->text(), file);
    EXPECT_EQ(prompt_.questions().back().text,
              "Internet Browser Path (e.g. select 'netscape.exe' !!)");
    prompt_.cancel();
    widget(*dialog, "btnLoookupBrowser")->click();
    EXPECT_EQ(box(*dialog, "txtBrowser")->text(), file);
    // A named pipe is not taken, nor waited on.
    const QByteArray pipe = QFile::encodeName(dir_.filePath("pipe"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    const testing::PipeReaderRelease release(pipe.toStdString());
    prompt_.answerText(QFile::decodeName(pipe));
    widget(*dialog, "btnLoookupBrowser")->click();
    EXPECT_EQ(box(*dialog, "txtBrowser")->text(), file);
    EXPECT_EQ(release.readersSeen(), 0) << "the pipe was opened";
    // No lookup reported a problem, the missing file and the pipe included.
    EXPECT_TRUE(prompt_.problems().isEmpty());
}

// Without a matrix the box shows and restores Practice_Font_Size, 11 here, and OK writes the new
// 13 both there and under Def_PracticeFontSize in the ini.
TEST_F(OptionsDialogTest, WithoutAnActiveMatrixTheFontSizeIsThePreference) {
    prefs_.Practice_Font_Size = 11;
    auto dialog = makeDialog(nullptr);
    EXPECT_EQ(box(*dialog, "TxtFontSize")->text(), "11");
    enter(box(*dialog, "TxtFontSize"), "abc");
    EXPECT_EQ(box(*dialog, "TxtFontSize")->text(), "11");
    // A valid value needs no editingFinished; OK takes it as it stands.
    box(*dialog, "TxtFontSize")->setText("13");
    widget(*dialog, "cmdOK")->click();
    EXPECT_EQ(prefs_.Practice_Font_Size, 13);
    EXPECT_EQ(stored("VRNSettings/Def_PracticeFontSize"), "13");
}

// Key clicks go to the focus widget, so the dialog is shown and made active first. From the first
// tab, Ctrl+Tab gives 1, 2, 3 and wraps to 0; Ctrl+Shift+Backtab from 0 wraps back to 3.
TEST_F(OptionsDialogTest, CtrlTabCyclesThroughTheTabsBothWays) {
    auto dialog = makeDialog(&matrix_);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    auto* tabs = widget<QTabWidget>(*dialog, "SSTab1");
    box(*dialog, "txtPWidth")->setFocus();
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        seen.push_back(tabs->currentIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), 3);
    // Closes the shown dialog before it is destroyed.
    dialog->reject();
}

}  // namespace
}  // namespace vrn
