/*
 * Drives the main MDI window (frmMain) through MainWindowFixture and checks what a user sees and
 * what reaches the settings store. A typical case writes preferences with store(), calls load() to
 * start the window, and queues answers on prompt_ before the action that asks, since each question
 * takes the next queued answer in order. prompt_ also records every question asked, and starter_
 * records every program start. closeWithoutSaving(n) is called with the number of windows about to
 * be asked about, before anything that closes them. The cases cover document numbering, preference
 * defaults, the window rectangle in twips, activation, exit with save prompts, toolbar routing,
 * alternatives and window menus, tool tips and browser launch.
 */
#include "app/common/preference_keys.h"
#include "app/matrixwin/scene_paintable.h"
#include "model/vrn_matrix.h"
#include "model/vrn_matrix_interaction.h"
#include "model/vrn_practice.h"
#include "model/vrn_practice_group.h"
#include "model/vrn_state.h"
#include "platform/text_conversion.h"
#include "platform/twips.h"
#include "platform/user_text.h"
#include "tests/app/shell/main_window_fixture.h"
#include "tests/app/shell/painted_lines.h"
#include "tests/support/modal_script.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <functional>

namespace vrn::testing {
namespace {

// Adds small helpers over the fixture's in-memory settings store and its active matrix window.
class MainWindowTest : public MainWindowFixture {
protected:
    // Writes one text value into the store. Values written after load() are not read by the window
    // that is already running, so each case calls this first.
    void store(const char* section, const char* key, const QString& value) {
        settings_.setText(QLatin1String(section), QLatin1String(key), value);
    }
    // Reads a key back from the kVrnSettings section and turns an absent key into an empty string,
    // so that a key never written reads as "" (see the minimised case).
    QString stored(const char* key) {
        return settings_.text(QLatin1String(prefkey::kVrnSettings), QLatin1String(key))
            .value_or(QString());
    }
    // Dereferences the active window's document without a check, so it needs a loaded matrix
    // window.
    VRN_Matrix& activeDocument() { return *activeWindow().base(); }
};

// The generated file name is the caption with spaces turned into underscores, then "_" and the
// window counter: "Document 1" becomes "Document_1" plus "_1".
TEST_F(MainWindowTest, LoadingOpensDocumentOneWithItsGeneratedFileName) {
    load();
    EXPECT_EQ(windowCaptions(), QStringList{"Document 1"});
    EXPECT_EQ(activeWindow().filename, "Document_1_1");
    EXPECT_TRUE(activeWindow().LoadNewDoc);
    EXPECT_EQ(program_.Current_Matrix, activeWindow().base());
    EXPECT_EQ(program_.Current_Default_Color, 0xC0C0C0);
}

// Menu New, the toolbar's "New" key and Window > New Window all draw on one counter, so three more
// windows get numbers 2, 3 and 4, and the last one's file name is "Document_4_4".
TEST_F(MainWindowTest, EveryNewWindowTakesTheNextNumber) {
    load();
    item("mnuFileNew").trigger();
    EXPECT_EQ(activeWindow().Caption(), "Document 2");
    EXPECT_EQ(activeWindow().filename, "Document_2_2");
    main_.tbToolBar_ButtonClick("New");
    item("mnuWindowNewWindow").trigger();
    EXPECT_EQ(windowCaptions(),
              QStringList({"Document 1", "Document 2", "Document 3", "Document 4"}));
    EXPECT_EQ(activeWindow().filename, "Document_4_4");
}

// A window started from a practice group takes its file name from the group name, with spaces
// turned into underscores and the result cut to 24 characters. "Sales and Marketing Practices
// Group" becomes "Sales_and_Marketing_Prac", and then "_2" is added from the window counter.
TEST_F(MainWindowTest, ANewWindowFromAGroupIsNamedAfterTheGroupAndStartsFromIt) {
    load();
    const auto group = activeDocument().Existing()->PGroups.Item(1);
    group->setName("Sales and Marketing Practices Group");
    main_.New_Matrix_Window(true, nullptr, group);
    frmMatrix& window = activeWindow();
    EXPECT_EQ(window.filename, "Sales_and_Marketing_Prac_2");
    EXPECT_EQ(window.Caption(), "Matrix");
    // startup_PG points at the group itself. The new document's first group is only compared by
    // its parts' count and first name.
    EXPECT_EQ(window.startup_PG, group);
    const auto copy = window.base()->Existing()->PGroups.Item(1);
    ASSERT_EQ(copy->PracticeParts.Count(), group->PracticeParts.Count());
    EXPECT_EQ(copy->PracticeParts.Item(1)->Name(), group->PracticeParts.Item(1)->Name());
}

// With nothing stored, practice, blank and activity colours all take prefs.Color_2, and the report
// flags equal a default-built ReportFlags, which has image reporting on and blank interactions
// off.
TEST_F(MainWindowTest, AnEmptyStoreGivesNewMatricesTheDefaultPreferences) {
    load();
    const VRN_Matrix& document = activeDocument();
    EXPECT_EQ(document.VRN_PracticeGrpHeight, 600);
    EXPECT_EQ(document.VRN_PracticeGrpWidth, 1500);
    EXPECT_EQ(document.VRN_PracticeHeight, 600);
    EXPECT_EQ(document.VRN_PracticeWidth, 2700);
    EXPECT_EQ(document.delta_updown, 100);
    EXPECT_EQ(document.VRN_Practice_Font_Size, 10);
    EXPECT_EQ(document.Alt_count, 1);
    EXPECT_EQ(document.VRN_HighlightColor, 0x00FFFF);
    EXPECT_EQ(document.VRN_PracticeColor, program_.prefs.Color_2);
    EXPECT_EQ(document.Vrn_BlankColor, program_.prefs.Color_2);
    EXPECT_EQ(document.VRN_ActivityColor, program_.prefs.Color_2);
    EXPECT_EQ(document.VRN_ActivityColorSave, 0xE0E0E0);
    EXPECT_EQ(document.VRN_EntityColorSave, 0xFFFF00);
    EXPECT_EQ(document.VRN_InteractionColor, kOleButtonFace);
    EXPECT_EQ(document.BrowserPath, "");
    EXPECT_EQ(document.VRN_HTML_URL, "/html/Dependency_Maps/");
    EXPECT_EQ(program_.report, ReportFlags{});
    EXPECT_TRUE(program_.report.Report_MatrixImage);
    EXPECT_FALSE(program_.report.Report_BlankInteractions);
}

// Values come from three sections: sizes and counts from kVrnSettings, Color_2 from kColors, and
// the browser path from kDirectories. Each is parsed from stored text.
TEST_F(MainWindowTest, StoredPreferencesAndTheirDerivedDefaultsReachNewMatrices) {
    store(prefkey::kVrnSettings, prefkey::kPracticeWidth, "3100");
    store(prefkey::kVrnSettings, prefkey::kDefNumAlternatives, "3");
    store(prefkey::kVrnSettings, prefkey::kDefPracticeFontSize, "12");
    store(prefkey::kColors, "Color_2", "4210752");
    store(prefkey::kDirectories, prefkey::kBrowserPath, "/usr/bin/browser");
    load();
    const VRN_Matrix& document = activeDocument();
    EXPECT_EQ(document.VRN_PracticeWidth, 3100);
    EXPECT_EQ(document.Alt_count, 3);
    EXPECT_EQ(document.VRN_Practice_Font_Size, 12);
    // No stored practice or blank colour: both follow the stored Color_2.
    EXPECT_EQ(document.VRN_PracticeColor, 4210752);
    EXPECT_EQ(document.Vrn_BlankColor, 4210752);
    EXPECT_EQ(document.BrowserPath, "/usr/bin/browser");
}

// The store keeps the rectangle in twips, converted with the window's logical x dpi in both
// directions, so the expectations hold at any dpi. A twip is 1/1440 inch, so for example at 96 dpi
// a left of 1500 twips is 100 pixels.
TEST_F(MainWindowTest, TheWindowRectangleComesFromTheStoreAndGoesBackOnClose) {
    store(prefkey::kVrnSettings, prefkey::kMainLeft, "1500");
    store(prefkey::kVrnSettings, prefkey::kMainTop, "1200");
    store(prefkey::kVrnSettings, prefkey::kMainWidth, "12000");
    store(prefkey::kVrnSettings, prefkey::kMainHeight, "9000");
    load();
    const double dpi = main_.logicalDpiX();
    EXPECT_EQ(main_.geometry(), QRect(twipsToPixels(1500, dpi), twipsToPixels(1200, dpi),
                                      twipsToPixels(12000, dpi), twipsToPixels(9000, dpi)));
    main_.setGeometry(QRect(40, 50, 700, 500));
    // One "no" answer is queued for Document 1's save question, so that close() can succeed and
    // write the rectangle back.
    closeWithoutSaving();
    EXPECT_TRUE(main_.close());
    EXPECT_TRUE(main_.mdiArea().subWindowList().isEmpty());
    // Written values go through formatSingle, so the comparison is with the same text formatting
    // the window writes.
    EXPECT_EQ(stored(prefkey::kMainLeft), formatSingle(pixelsToTwips(40, dpi)));
    EXPECT_EQ(stored(prefkey::kMainTop), formatSingle(pixelsToTwips(50, dpi)));
    EXPECT_EQ(stored(prefkey::kMainWidth), formatSingle(pixelsToTwips(700, dpi)));
    EXPECT_EQ(stored(prefkey::kMainHeight), formatSingle(pixelsToTwips(500, dpi)));
}

// A minimised window has no rectangle worth keeping. The stored left stays "1500", and the width,
// never stored, stays unwritten.
TEST_F(MainWindowTest, ClosingWhileMinimisedKeepsTheStoredRectangle) {
    store(prefkey::kVrnSettings, prefkey::kMainLeft, "1500");
    load();
    main_.showMinimized();
    // Lets the minimise take effect before the close reads the window state.
    QApplication::processEvents();
    ASSERT_TRUE(main_.isMinimized());
    closeWithoutSaving();
    EXPECT_TRUE(main_.close());
    EXPECT_EQ(stored(prefkey::kMainLeft), "1500");
    EXPECT_EQ(stored(prefkey::kMainWidth), "");
}

// A left of -9,000,000 twips and a negative width cannot be shown. The window must still overlap
// the reachable desktop and be at least 200 pixels wide.
TEST_F(MainWindowTest, AStoredRectangleThatCannotBeShownFallsBackToAReachableOne) {
    store(prefkey::kVrnSettings, prefkey::kMainLeft, "-9000000");
    store(prefkey::kVrnSettings, prefkey::kMainWidth, "-50");
    load();
    const QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_TRUE(screen->availableVirtualGeometry().intersects(main_.geometry()));
    EXPECT_GE(main_.width(), 200);
}

// Closing every subwindow clears Current_Matrix. Activation then opens a replacement that takes
// the next number, 2, because the counter is not reset.
TEST_F(MainWindowTest, ActivationWithoutAMatrixWindowOpensOneAndArmsTheRefresh) {
    load();
    closeWithoutSaving();
    main_.mdiArea().closeAllSubWindows();
    ASSERT_TRUE(main_.mdiArea().subWindowList().isEmpty());
    EXPECT_EQ(program_.Current_Matrix, nullptr);
    main_.MDIForm_Activate();
    EXPECT_EQ(windowCaptions(), QStringList{"Document 2"});
    EXPECT_TRUE(main_.RefreshTimer().isEnabled());
    // QTRY_VERIFY waits through the event loop until the refresh timer has switched itself off.
    QTRY_VERIFY(!main_.RefreshTimer().isEnabled());

    // With a matrix window open, activation adds none.
    main_.MDIForm_Activate();
    EXPECT_EQ(windowCaptions().size(), 1);
}

// Before load() nothing may open. After a close event has closed the windows, activation must not
// reopen one while the window is closing.
TEST_F(MainWindowTest, ActivationBeforeLoadingOrWhileClosingOpensNothing) {
    main_.MDIForm_Activate();
    EXPECT_TRUE(main_.mdiArea().subWindowList().isEmpty());
    load();
    closeWithoutSaving();
    QCloseEvent close;
    QApplication::sendEvent(&main_, &close);
    main_.MDIForm_Activate();
    EXPECT_TRUE(main_.mdiArea().subWindowList().isEmpty());
}

TEST_F(MainWindowTest, ACommandLineFileThatCannotBeReadIsReportedAndAnEmptyMatrixOpens) {
    // The path carries a space and is wrapped in double quotes. The report shows it without them,
    // inside single quotes.
    program_.Command_Line = "\"/data/my plan.vrn\"";
    program_.Command_Line_Given = true;
    prompt_.answer(MsgBoxResult::Ok);
    load();
    ASSERT_EQ(prompt_.questions().size(), 1U);
    EXPECT_TRUE(prompt_.questions()[0].text.contains("'/data/my plan.vrn'"));
    EXPECT_EQ(windowCaptions().size(), 1);
    // The flag is cleared once the command line has been handled, even though the file failed to
    // load.
    EXPECT_FALSE(program_.Command_Line_Given);
}

// A lone quote leaves an empty path, which is treated as no file at all: no message, just Document
// 1.
TEST_F(MainWindowTest, ALoneQuoteOnTheCommandLineOpensAnEmptyMatrix) {
    program_.Command_Line = "\"";
    program_.Command_Line_Given = true;
    load();
    EXPECT_EQ(windowCaptions(), QStringList{"Document 1"});
    EXPECT_TRUE(prompt_.questions().empty());
}

TEST_F(MainWindowTest, ActivatingAMatrixWindowMakesItsDocumentCurrent) {
    load();
    frmMatrix& first = activeWindow();
    item("mnuFileNew").trigger();
    frmMatrix& second = activeWindow();
    EXPECT_EQ(program_.Current_Matrix, second.base());
    // Activating the first subwindow through the MDI area, not through a menu, must still move
    // Current_Matrix back to its document.
    main_.mdiArea().setActiveSubWindow(main_.mdiArea().subWindowList().first());
    EXPECT_EQ(program_.Current_Matrix, first.base());
    EXPECT_TRUE(item("mnuHelpDirections").isEnabled());
}

// Exit must close both matrix windows before hiding the main window, leaving no current matrix
// behind.
TEST_F(MainWindowTest, ClosingTheMainWindowClosesEveryMatrixWindowFirst) {
    load();
    item("mnuFileNew").trigger();
    closeWithoutSaving(2);
    item("mnuFileExit").trigger();
    EXPECT_TRUE(main_.mdiArea().subWindowList().isEmpty());
    EXPECT_FALSE(main_.isVisible());
    EXPECT_EQ(program_.Current_Matrix, nullptr);
}

TEST_F(MainWindowTest, CancellingOneSaveStopsTheExitAndEveryWindowStaysOpen) {
    // Both exit routes, the menu item and a close event sent straight to the window, must behave
    // alike.
    const std::pair<const char*, std::function<void(frmMain&)>> ways[] = {
        {"File > Exit", [this](frmMain&) { item("mnuFileExit").trigger(); }},
        {"the window's close button",
         [](frmMain& main) {
             QCloseEvent close;
             QApplication::sendEvent(&main, &close);
         }},
    };
    load();
    item("mnuFileNew").trigger();
    item("mnuFileNew").trigger();
    const QStringList open = windowCaptions();
    ASSERT_EQ(open.size(), 3);
    for (const auto& [way, exit] : ways) {
        SCOPED_TRACE(way);
        const std::size_t asked = prompt_.questions().size();
        // Document 1 may go unsaved; Document 2 is to be saved, and the user cancels the file
        // dialog and then the different-name question. Document 3 is never asked about.
        closeWithoutSaving();
        // Queued in the order the questions come: save Document 2, cancel its file dialog, then
        // cancel the different-name question.
        prompt_.answer(MsgBoxResult::Yes);
        prompt_.cancel();
        prompt_.answer(MsgBoxResult::Cancel);
        exit(main_);
        QApplication::processEvents();

        // No queued answer may be left over, and each attempt asks five questions: Document 1
        // first and Document 2 third.
        EXPECT_EQ(prompt_.pendingAnswers(), 0U);
        ASSERT_EQ(prompt_.questions().size(), asked + 5);
        EXPECT_TRUE(prompt_.questions()[asked].text.startsWith("Document 1\n\n"));
        EXPECT_TRUE(prompt_.questions()[asked + 2].text.startsWith("Document 2\n\n"));
        // The same three windows stay, in the same order, and Document 2, the one whose save was
        // cancelled, is left active.
        EXPECT_EQ(windowCaptions(), open);
        EXPECT_EQ(activeWindow().Caption(), "Document 2");
        EXPECT_TRUE(main_.isVisible());
    }

    // Document 1 agreed to an exit that did not happen: the next one asks it again.
    const std::size_t asked = prompt_.questions().size();
    // Three "no" answers, one for each window, and six questions in all before everything closes.
    closeWithoutSaving(3);
    item("mnuFileExit").trigger();
    EXPECT_EQ(prompt_.questions().size(), asked + 6);
    EXPECT_TRUE(main_.mdiArea().subWindowList().isEmpty());
    EXPECT_FALSE(main_.isVisible());
}

// Restoring keeps the new window from opening into a maximised layout. The check is only that the
// first window is no longer maximised.
TEST_F(MainWindowTest, NewRestoresAMaximisedWindowFirst) {
    load();
    QMdiSubWindow* first = main_.activeChild();
    first->showMaximized();
    item("mnuFileNew").trigger();
    EXPECT_FALSE(first->isMaximized());
}

TEST_F(MainWindowTest, ToolbarKeysRunTheirMenuCommandsEvenTheHiddenOnes) {
    load();
    // Open and Save ask for a file, which the user cancels; Save first shows the attribution.
    prompt_.cancel();
    ModalScript dialogs;
    dialogs.then("frmAttribution",
                 [](QDialog& dialog) { dialog.findChild<QPushButton*>("btnOK")->click(); });
    prompt_.cancel();
    // Print asks for the printer, and the user cancels.
    prompt_.cancel();
    struct Case {
        const char* key;
        const char* item;
    };
    for (const Case& c :
         {Case{"Open", "mnuFileOpen"}, Case{"Save", "mnuFileSave"}, Case{"Print", "mnuFilePrint"},
          Case{"Generate", "mnuFileGenerate"}, Case{"Cut", "mnuEditCut"},
          Case{"Copy", "mnuEditCopy"}, Case{"Paste", "mnuEditPaste"},
          Case{"ScaleUp", "mnuViewScaleUp"}, Case{"ScaleDown", "mnuViewScaledown"},
          Case{"FontUp", "mnuViewFontUp"}, Case{"FontDown", "mnuViewFontDown"}}) {
        // A spy per menu action proves the key ran that action exactly once, including items that
        // the menu keeps hidden.
        QSignalSpy ran(&item(c.item), &QAction::triggered);
        main_.toolbarButton(c.key)->trigger();
        EXPECT_EQ(ran.count(), 1) << c.key;
    }
    // Neither "Print" nor "print" may reach Print Report. The queued cancel answers the printer
    // dialog.
    QSignalSpy printReport(&item("mnuFilePrintReport"), &QAction::triggered);
    prompt_.cancel();
    main_.tbToolBar_ButtonClick("Print");
    main_.tbToolBar_ButtonClick("print");
    EXPECT_EQ(printReport.count(), 0);
}

// With no current item, Bold cannot apply and its button unchecks itself again.
TEST_F(MainWindowTest, FontButtonsStyleTheSelectedItemAndSpringBackWithoutOne) {
    load();
    QAction& bold = *main_.toolbarButton("Bold");
    bold.trigger();
    EXPECT_FALSE(bold.isChecked());

    const auto practice = activeDocument().Existing()->Practices.Item(1);
    const auto group = activeDocument().Existing()->PGroups.Item(1);
    program_.Current_Item = practice;
    bold.trigger();
    // Each trigger toggles only its own style: underline leaves italic off, and a second Bold
    // clears bold.
    EXPECT_TRUE(practice->fontbold());
    main_.toolbarButton("Underline")->trigger();
    EXPECT_TRUE(practice->FontUnderlined());
    EXPECT_FALSE(practice->FontItalic());
    bold.trigger();
    EXPECT_FALSE(practice->fontbold());

    // The same buttons style a practice group when one is current.
    program_.Current_Item = group;
    main_.toolbarButton("Italic")->trigger();
    EXPECT_TRUE(group->FontItalic());
}

// With three alternatives, mnuAlt holds a leading entry followed by one entry per alternative.
// Only the one in use, alternative 2, is checked.
TEST_F(MainWindowTest, TheAlternativesMenuListsTheDocumentsAlternativesAfterAlt) {
    store(prefkey::kVrnSettings, prefkey::kDefNumAlternatives, "3");
    load();
    activeDocument().use_alternative(true, 2);
    // Loaded items copy element 0's mark, which the window's menus set.
    main_.mnuAlt()[0]->setChecked(false);
    main_.setup_Alternatives_Menu();
    QStringList captions;
    QStringList checked;
    for (const QAction* entry : main_.mnuAlt()) {
        captions << entry->text();
        if (entry->isChecked()) {
            checked << entry->text();
        }
    }
    // Element 0 keeps whatever caption the window's menus gave it last.
    EXPECT_EQ(captions.mid(1),
              QStringList({"Target Practices: Alternative 1", "Target Practices: Alternative 2",
                           "Target Practices: Alternative 3"}));
    EXPECT_EQ(checked, QStringList{"Target Practices: Alternative 2"});
    const QList<QAction*> menu = main_.menu("mnuAlternatives")->actions();
    // The last alternative entry sits directly before the separator "sep21".
    EXPECT_EQ(menu.indexOf(main_.mnuAlt()[3]) + 1, menu.indexOf(&item("sep21")));

    // Triggering entry 3 picks alternative 3. The redraw then leaves three entries, in which index
    // 2, the third alternative, is checked.
    main_.mnuAlt()[3]->trigger();
    EXPECT_EQ(activeDocument().Alt_i, 3);
    // The redraw lists the alternatives again as the window does, the one shown checked.
    ASSERT_EQ(main_.mnuAlt().size(), 3U);
    EXPECT_TRUE(main_.mnuAlt()[2]->isChecked());
    EXPECT_FALSE(main_.mnuAlt()[1]->isChecked());
    // The menu holds ten actions after the rebuild.
    EXPECT_EQ(main_.menu("mnuAlternatives")->actions().size(), 10);
    // An item without a number of its own, as "alt" is, picks the first alternative.
    main_.mnuAlt()[0]->setData(QString());
    main_.mnuAlt()[0]->trigger();
    EXPECT_EQ(activeDocument().Alt_i, 1);

    // After an alternative is deleted, a rebuild still gives three entries and ten actions, so
    // rebuilding does not pile up items.
    activeDocument().delete_alternative();
    main_.setup_Alternatives_Menu();
    EXPECT_EQ(main_.mnuAlt().size(), 3U);
    EXPECT_EQ(main_.menu("mnuAlternatives")->actions().size(), 10);
}

// "R&D <b>first</b>" must show as typed: neither '&' nor the tags may be read as markup.
TEST_F(MainWindowTest, MenusNameAlternativesAndWindowsAsTyped) {
    // A menu takes '&' for a shortcut key; what the user reads is the item's icon text.
    const QString name = QStringLiteral("R&D <b>first</b>");
    const QString caption = QStringLiteral("/plans/Q&A [*] draft.vrn");
    load();
    activeDocument().alternative(1)->Name = name.toStdString();
    activeWindow().setCaption(caption);
    activeWindow().Do_menus();
    ASSERT_FALSE(main_.mnuAlt().empty());
    EXPECT_EQ(main_.mnuAlt()[0]->iconText(), name);
    // No mnemonic in the text means the '&' was escaped rather than taken as a shortcut key.
    EXPECT_TRUE(QKeySequence::mnemonic(main_.mnuAlt()[0]->text()).isEmpty());
    main_.setup_Alternatives_Menu();
    EXPECT_EQ(main_.mnuAlt().back()->iconText(), name);

    QMenu& windows = *main_.menu("mnuWindow");
    emit windows.aboutToShow();
    QStringList listed;
    for (const QAction* entry : windows.actions()) {
        if (entry->isCheckable()) {
            listed << entry->iconText();
        }
    }
    // Window entries are numbered "1 ", "2 " and so on. The caption, with its '&' and "[*]",
    // appears whole.
    EXPECT_EQ(listed, QStringList{"1 " + caption});
    EXPECT_EQ(activeWindow().Caption(), caption);
}

// The interaction has two exception entries. Three OK answers are queued: two are used while
// preparing the menu and one when an exception item is triggered.
TEST_F(MainWindowTest, PreparingTheInteractionPopupReportsEveryExceptionOfTheStandaloneProgram) {
    load();
    auto interaction = std::make_shared<VRN_MatrixInteraction>();
    interaction->except_col().Add(std::make_shared<CatalogueObject>());
    interaction->except_col().Add(std::make_shared<CatalogueObject>());
    program_.Current_Interaction = interaction;
    for (int i = 0; i < 3; ++i) {
        prompt_.answer(MsgBoxResult::Ok);
    }
    main_.setup_interaction_Menu();
    // One message per exception entry, each stating that the operation is unsupported in the
    // standalone program.
    ASSERT_EQ(prompt_.questions().size(), 2U);
    EXPECT_EQ(prompt_.questions()[0].text,
              "This operation is Unsupported in the standalone version of the VRN software");
    // Three items result: the first is hidden, and the last is a visible "Exceptions" entry, while
    // Details stays hidden.
    ASSERT_EQ(main_.Exceptions().size(), 3U);
    EXPECT_FALSE(main_.Exceptions()[0]->isVisible());
    EXPECT_EQ(main_.Exceptions()[2]->text(), "Exceptions");
    EXPECT_TRUE(main_.Exceptions()[2]->isVisible());
    EXPECT_FALSE(item("mnuInteractionDetails").isVisible());

    main_.Exceptions()[1]->trigger();
    EXPECT_EQ(prompt_.questions().size(), 3U);
    // No busy cursor may be left behind after the message.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // An interaction with no exceptions rebuilds the list down to a single item and asks nothing.
    program_.Current_Interaction = std::make_shared<VRN_MatrixInteraction>();
    main_.setup_interaction_Menu();
    EXPECT_EQ(main_.Exceptions().size(), 1U);
    EXPECT_EQ(prompt_.questions().size(), 3U);
}

// The link is handed over as one argument beside the program path, so shell characters in it are
// never run. A link of only spaces starts nothing.
TEST_F(MainWindowTest, LinksGoToTheBrowserAsOneHarmlessArgument) {
    program_.prefs.Browser_Path = "/usr/bin/browser";
    main_.Open_In_Browser("; rm -rf ~");
    main_.Open_In_Browser("   ");
    ASSERT_EQ(starter_.starts().size(), 1U);
    EXPECT_EQ(starter_.starts()[0].program, "/usr/bin/browser");
    EXPECT_EQ(starter_.starts()[0].arguments, QStringList{"; rm -rf ~"});
}

TEST_F(MainWindowTest, ADocumentThatCannotBeMadeIsReportedAndTheProgramGoesOn) {
    // A count of -1 makes creating the document fail. This is reported once with the title
    // "Error", and Document 1 still opens.
    store(prefkey::kVrnSettings, prefkey::kDefNumAlternatives, "-1");
    prompt_.answer(MsgBoxResult::Ok);
    load();
    ASSERT_EQ(prompt_.questions().size(), 1U);
    EXPECT_EQ(prompt_.questions()[0].text, "A matrix cannot have -1 alternatives.");
    EXPECT_EQ(prompt_.questions()[0].title, "Error");
    EXPECT_EQ(windowCaptions(), QStringList{"Document 1"});
    // With Document 1 open, activation must not try again and open a second window.
    main_.MDIForm_Activate();
    EXPECT_EQ(windowCaptions().size(), 1);
}

TEST_F(MainWindowTest, HelpContentsExplainsThereIsNoHelpAndAboutAsksForTheSplash) {
    load();
    // The item is enabled by hand so that the trigger reaches its handler.
    item("mnuHelpContents").setEnabled(true);
    prompt_.answer(MsgBoxResult::Ok);
    item("mnuHelpContents").trigger();
    ASSERT_EQ(prompt_.questions().size(), 1U);
    EXPECT_EQ(prompt_.questions()[0].text,
              "Unable to display Help Contents. There is no Help associated with this project.");
    EXPECT_EQ(prompt_.questions()[0].style.icon, MsgBoxIcon::Information);
    EXPECT_EQ(prompt_.questions()[0].title, main_.windowTitle());

    // About only emits aboutRequested and sets About_Mode. Showing the splash is left to whoever
    // listens.
    QSignalSpy about(&main_, &frmMain::aboutRequested);
    item("mnuHelpAbout").trigger();
    EXPECT_EQ(about.count(), 1);
    EXPECT_TRUE(program_.About_Mode);
}

// The tool tip `menu`, open, shows where the pointer rests on the item `pick` finds in it then;
// empty when it shows none.
QString toolTipShownOn(QMenu& menu, const std::function<QAction*()>& pick) {
    // Hides any earlier tip first, so that a tip still showing from a previous call is not read as
    // this one's.
    QToolTip::hideText();
    menu.popup(QPoint(0, 0));
    // `pick` runs only after the popup, because a menu such as Window rebuilds its items as it
    // opens, and items taken earlier would be stale.
    const QPoint at = menu.actionGeometry(pick()).center();
    QHelpEvent help(QEvent::ToolTip, at, menu.mapToGlobal(at));
    QApplication::sendEvent(&menu, &help);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    menu.hide();
    return shown;
}

// A name of any length leaves the Alternatives and Window menus within the screen: the item
// ends in "…" and the tool tip shown where the pointer rests on it holds the name, as far as a
// tool tip holds one.
TEST_F(MainWindowTest, MenusWithLongNamesFitTheScreen) {
    // 28 characters repeated 1800 times gives a name of 50,400 characters.
    const QString name = QString(QStringLiteral("Outsourced billing & claims ")).repeated(1800);
    load();
    activeDocument().alternative(1)->Name = name.toStdString();
    activeWindow().setCaption(name);
    activeWindow().Do_menus();
    QMenu& alternatives = *main_.menu("mnuAlternatives");
    QMenu& windows = *main_.menu("mnuWindow");
    emit windows.aboutToShow();
    const int screenWidth = main_.screen()->availableGeometry().width();
    for (QMenu* menu : {&alternatives, &windows}) {
        SCOPED_TRACE(menu->objectName().toStdString());
        // Each menu must fit within the screen's available width and show tool tips, the only
        // place the full name appears.
        EXPECT_LE(menu->sizeHint().width(), screenWidth);
        EXPECT_TRUE(menu->toolTipsVisible());
    }
    const QAction& item = *main_.mnuAlt()[0];
    EXPECT_TRUE(item.iconText().startsWith(QStringLiteral("Outsourced billing & claims")));
    // The alternative's item keeps the name's start and ends in U+2026.
    EXPECT_TRUE(item.iconText().endsWith(QChar(0x2026)));
    const QString tip = plainToolTip(name, main_.screen());
    EXPECT_EQ(toolTipShownOn(alternatives, [this] { return main_.mnuAlt()[0]; }), tip);
    // The Window menu lists the windows anew as it opens.
    EXPECT_EQ(toolTipShownOn(windows, [&windows] { return windows.actions().back(); }), tip);
    // A caption without folders is shortened as a file name too long to show: its start and its
    // end stay.
    const QString listed = windows.actions().back()->iconText();
    EXPECT_TRUE(listed.startsWith(QStringLiteral("1 Outsourced billing & claims")))
        << listed.toStdString();
    EXPECT_TRUE(listed.contains(QChar(0x2026)));
    // The name ends in "claims " with a trailing space, yet the listed item ends in "claims", so
    // that trailing space does not show.
    EXPECT_TRUE(listed.endsWith(QStringLiteral("claims"))) << listed.toStdString();
    // A rebuild from scratch must keep the same width bound and tip on its last entry.
    main_.setup_Alternatives_Menu();
    EXPECT_LE(alternatives.sizeHint().width(), screenWidth);
    EXPECT_EQ(toolTipShownOn(alternatives, [this] { return main_.mnuAlt().back(); }), tip);

    // A name changed since the last listing shows as it is now, whole and without a tip.
    activeDocument().alternative(1)->Name = "Outsourced billing";
    activeWindow().Do_menus();
    EXPECT_EQ(main_.mnuAlt()[0]->iconText(), QStringLiteral("Outsourced billing"));
    EXPECT_TRUE(toolTipShownOn(alternatives, [this] { return main_.mnuAlt()[0]; }).isEmpty());
}

// The Window menu's items, in their order, as the menu lists them when it opens.
QStringList windowMenuItems(QMenu& windows) {
    // Emitting aboutToShow makes the menu rebuild its window list. Only window entries are
    // checkable, so the fixed commands are skipped.
    emit windows.aboutToShow();
    QStringList listed;
    for (const QAction* entry : windows.actions()) {
        if (entry->isCheckable()) {
            listed << entry->iconText();
        }
    }
    return listed;
}

// Two matrices of one deep folder read apart in the Window menu: a path is shortened at its
// start, so its file name stays with the folders nearest to it, and a file name too long for that
// keeps its start and its end.
TEST_F(MainWindowTest, TheWindowMenuKeepsWhatTellsTwoPathsApart) {
    // Eight repeats of "Regional Offices/Plans/" add 184 characters, so the folder alone is too
    // long to show in full.
    const QString folder = QStringLiteral("/home/ann/Organisation/Change Programme/") +
                           QStringLiteral("Regional Offices/Plans/").repeated(8);
    // 22 characters repeated 2300 times gives a file name of 50,600 characters, too long to show
    // even without folders.
    const QString longName = QStringLiteral("Change Programme Plan ").repeated(2300);
    struct Case {
        const char* name;
        QStringList paths;
        QString start;     // what each item starts with after its number
        QStringList ends;  // what each item ends with
    };
    const Case cases[] = {
        {"names that fit",
         {folder + "Change Programme Plan A.vrn", folder + "Change Programme Plan B.vrn"},
         QStringLiteral("\u2026/"),
         {"/Change Programme Plan A.vrn", "/Change Programme Plan B.vrn"}},
        {"names of 50,000 characters",
         {folder + longName + "A.vrn", folder + longName + "B.vrn"},
         "Change Programme Plan",
         {"Plan A.vrn", "Plan B.vrn"}},
    };
    load();
    item("mnuFileNew").trigger();
    QMenu& windows = *main_.menu("mnuWindow");
    const QList<QMdiSubWindow*> children = main_.mdiArea().subWindowList();
    ASSERT_EQ(children.size(), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 2; ++i) {
            qobject_cast<frmMatrix*>(children[i]->widget())->setCaption(c.paths[i]);
        }
        const QStringList listed = windowMenuItems(windows);
        ASSERT_EQ(listed.size(), 2);
        EXPECT_NE(listed[0], listed[1]);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(listed[i].contains(QChar(0x2026))) << listed[i].toStdString();
            EXPECT_TRUE(listed[i].endsWith(c.ends[i])) << listed[i].toStdString();
            // Numbers are 1-based ("1 ", "2 "). The names that fit start "…/" after the number, so
            // the path was shortened at its front.
            EXPECT_TRUE(listed[i].startsWith(QStringLiteral("%1 ").arg(i + 1) + c.start))
                << listed[i].toStdString();
        }
        EXPECT_LE(windows.sizeHint().width(), main_.screen()->availableGeometry().width());
        // The whole path is the item's tool tip.
        EXPECT_EQ(toolTipShownOn(windows, [&windows] { return windows.actions().back(); }),
                  plainToolTip(c.paths[1], main_.screen()));
    }
}

// The title shown in the frame of the matrix window `child`: what its title bar paints.
QString shownTitle(QMdiSubWindow& child) {
    // Reads the text painted in the strip above the matrix widget, which is the title bar. Several
    // lines are joined with " | " so that a failure message shows all of them.
    const QStringList lines =
        paintedLines(child, QRect(0, 0, child.width(), child.widget()->geometry().top()));
    return lines.size() == 1 ? lines.front() : lines.join(QStringLiteral(" | "));
}

// Matrices of one name in two sibling folders deep down read apart, in the Window menu and in
// their windows' title bars, wide or narrow: the folders nearest to the file name stay. The
// captions stay whole.
TEST_F(MainWindowTest, MatricesOfOneNameInSiblingFoldersReadApart) {
    // The copies live in a temporary folder removed at the end, under "Round 1" and "Round 2"
    // beneath six repeats of "/Regional Offices/Plans".
    QTemporaryDir scratch;
    const QString deep = scratch.path() + QStringLiteral("/Organisation/Change Programme") +
                         QStringLiteral("/Regional Offices/Plans").repeated(6);
    QStringList paths;
    for (const char* round : {"Round 1", "Round 2"}) {
        const QString folder = deep + '/' + QLatin1String(round);
        ASSERT_TRUE(QDir().mkpath(folder));
        paths << folder + QStringLiteral("/matrix.vrn");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VRN_SAMPLE_MATRIX), paths.back()));
    }
    load();
    main_.resize(1200, 800);
    for (const QString& path : paths) {
        main_.openMatrixFile(path);
        QApplication::processEvents();
    }
    QList<QMdiSubWindow*> children;
    for (QMdiSubWindow* child : main_.mdiArea().subWindowList()) {
        const auto* window = qobject_cast<frmMatrix*>(child->widget());
        // Picks out the two opened windows by caption. Document 1 from load() is also open, and
        // its frame title must equal its whole caption.
        if (paths.contains(window->Caption())) {
            children << child;
            EXPECT_EQ(child->windowTitle(), window->Caption());
        }
    }
    ASSERT_EQ(children.size(), 2);
    // mid(1) drops Document 1, so the two matrices are listed as 2 and 3, hence arg(i + 2).
    const QStringList listed = windowMenuItems(*main_.menu("mnuWindow")).mid(1);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_NE(listed[0], listed[1]);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(listed[i].startsWith(QStringLiteral("%1 \u2026/").arg(i + 2)) &&
                    listed[i].endsWith(QStringLiteral("/Round %1/matrix.vrn").arg(i + 1)))
            << listed[i].toStdString();
    }

    // Side by side, then narrower and narrower: a title shows the end of its path after "…", or,
    // narrower still, the file name's start and end; it reads apart from the other one wherever
    // more than the file name shows.
    item("mnuWindowTileVertical").trigger();
    const QString name = QStringLiteral("/matrix.vrn");
    const int sideBySide = children[0]->width();
    int apart = 0;
    // Shrinks both windows 5 pixels at a time, down to their minimum width.
    for (int width = sideBySide; width >= children[0]->minimumSizeHint().width(); width -= 5) {
        SCOPED_TRACE(width);
        QStringList titles;
        for (int i = 0; i < 2; ++i) {
            children[i]->resize(width, children[i]->height());
            titles << shownTitle(*children[i]);
            // The text before "…" must start the file name and the text after it must end the
            // path. For example, "…/Round 1/matrix.vrn" has an empty start and a path suffix, and
            // "mat…vrn" has "mat" as a prefix and "vrn" as a suffix.
            EXPECT_TRUE(name.mid(1).startsWith(titles[i].section(QChar(0x2026), 0, 0)) &&
                        paths[i].endsWith(titles[i].section(QChar(0x2026), -1)))
                << titles[i].toStdString();
            if (width == sideBySide) {
                EXPECT_TRUE(titles[i].endsWith(QStringLiteral("/Round %1").arg(i + 1) + name))
                    << titles[i].toStdString();
            }
        }
        // "/matrix.vrn" is 11 characters, so a title of more than 12 shows more than the file name
        // and must differ from the other. `apart` counts the widths where that happens.
        if (titles[0].size() > name.size() + 1) {
            EXPECT_NE(titles[0], titles[1]);
            ++apart;
        }
    }
    EXPECT_GT(apart, 0);
}

// The Alternatives menu names the active window's alternatives: a window made active again shows
// its own, as renamed there.
TEST_F(MainWindowTest, TheAlternativesMenuShowsTheActiveWindowsNamesAsRenamed) {
    load();
    QMdiSubWindow* first = main_.activeChild();
    // The queued text answers the rename dialog for the active document's first alternative.
    prompt_.answerText(QStringLiteral("Lean billing"));
    item("mnuAltRename").trigger();
    ASSERT_EQ(main_.mnuAlt().size(), 1U);
    EXPECT_EQ(main_.mnuAlt()[0]->iconText(), QStringLiteral("Lean billing"));

    item("mnuFileNew").trigger();
    // Lets the activation signals arrive so that the menu follows the new window.
    QApplication::processEvents();
    ASSERT_NE(main_.activeChild(), first);
    const QString secondName = QString::fromStdString(activeDocument().alternative(1)->Name);
    ASSERT_NE(secondName, QStringLiteral("Lean billing"));
    EXPECT_EQ(main_.mnuAlt()[0]->iconText(), secondName);

    // Going back to the first window must show its renamed alternative again, not the second
    // window's name.
    main_.mdiArea().setActiveSubWindow(first);
    QApplication::processEvents();
    ASSERT_EQ(main_.mnuAlt().size(), 1U);
    EXPECT_EQ(main_.mnuAlt()[0]->iconText(), QStringLiteral("Lean billing"));
}

TEST_F(MainWindowTest, WindowMenuArrangesTheWindowsAndListsThem) {
    load();
    item("mnuFileNew").trigger();
    item("mnuWindowTileVertical").trigger();
    const QList<QMdiSubWindow*> children = main_.mdiArea().subWindowList();
    ASSERT_EQ(children.size(), 2);
    // Tile vertical puts the windows side by side (same y, different x). Tile horizontal stacks
    // them (same x, different y).
    EXPECT_EQ(children[0]->y(), children[1]->y());
    EXPECT_NE(children[0]->x(), children[1]->x());
    item("mnuWindowTileHorizontal").trigger();
    EXPECT_EQ(children[0]->x(), children[1]->x());
    EXPECT_NE(children[0]->y(), children[1]->y());

    QMenu& windows = *main_.menu("mnuWindow");
    emit windows.aboutToShow();
    QStringList listed;
    for (const QAction* entry : windows.actions()) {
        if (entry->isCheckable()) {
            listed << entry->text() + (entry->isChecked() ? "*" : "");
        }
    }
    // The active window, Document 2, is the only checked entry, and each entry's text carries an
    // '&' shortcut number.
    EXPECT_EQ(listed, QStringList({"&1 Document 1", "&2 Document 2*"}));
    // A second opening rebuilds rather than adds: the count stays at 6 + 3.
    emit windows.aboutToShow();
    EXPECT_EQ(windows.actions().size(), 6 + 3);
}

TEST_F(MainWindowTest, AWindowLeftWhereItWasStoresItsRectangleUnchanged) {
    // Twips are stored as text. At 96 dpi, 1507 twips is about 100.47 pixels, so converting to
    // pixels and back could drift. A window that was never moved must write back exactly the text
    // it read.
    const char* const rectangles[][4] = {
        {"1000", "1000", "9000", "8000"},
        {"1507", "777", "12345", "9999"},
    };
    for (const auto& stored_ : rectangles) {
        SCOPED_TRACE(stored_[0]);
        MemorySettingsStore settings;
        const char* keys[] = {prefkey::kMainLeft, prefkey::kMainTop, prefkey::kMainWidth,
                              prefkey::kMainHeight};
        for (int i = 0; i < 4; ++i) {
            settings.setText(QLatin1String(prefkey::kVrnSettings), QLatin1String(keys[i]),
                             QLatin1String(stored_[i]));
        }
        // Three starts in a row.
        for (int run = 0; run < 3; ++run) {
            VrnMain program;
            program.Standalone = true;
            // frmMain takes the store, prompt_ and starter_, and Main_Window is set only once the
            // window exists.
            frmMain main(program, {settings, prompt_, starter_});
            program.Main_Window = &main;
            main.Show();
            QApplication::processEvents();
            closeWithoutSaving();
            ASSERT_TRUE(main.close());
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(settings.text(QLatin1String(prefkey::kVrnSettings), QLatin1String(keys[i])),
                      QLatin1String(stored_[i]))
                << keys[i];
        }
    }
}

TEST_F(MainWindowTest, TheFirstStartTakesAGenerousShareOfTheScreenAndKeepsWindowsInside) {
    load();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // With nothing stored, the window takes at least 80% of the available width and height and
    // lies wholly on the screen.
    EXPECT_GE(main_.width(), available.width() * 8 / 10);
    EXPECT_GE(main_.height(), available.height() * 8 / 10);
    EXPECT_TRUE(available.contains(main_.geometry()));

    main_.openMatrixFile(QStringLiteral(VRN_SOURCE_DIR "/scripts/data/sample.vrn"));
    QApplication::processEvents();
    QMdiArea& area = main_.mdiArea();
    const QRect space = area.viewport()->rect();
    // Every window of the opened sample must sit inside the workspace's viewport.
    for (QMdiSubWindow* child : area.subWindowList()) {
        EXPECT_TRUE(space.contains(child->geometry()))
            << child->windowTitle().toStdString() << " lies outside the workspace";
    }
    // Scrolled to the end of both bars, the far corner of the drawing is in sight.
    frmMatrix& window = activeWindow();
    ASSERT_EQ(window.Caption(), QStringLiteral(VRN_SOURCE_DIR "/scripts/data/sample.vrn"));
    QRectF drawing;
    // The rectangle of two million units on each side gathers every control, so the union is the
    // whole drawing.
    for (const ScenePaintable* control : window.canvas().controlsIn(QRectF(-1e6, -1e6, 2e6, 2e6))) {
        drawing |= control->paintRect();
    }
    ASSERT_FALSE(drawing.isEmpty());
    const QSize canvas = window.canvas().size();
    window.HScroll()->setValue(window.HScroll()->maximum());
    window.VScroll()->setValue(window.VScroll()->maximum());
    QRectF scrolled;
    for (const ScenePaintable* control : window.canvas().controlsIn(QRectF(-1e6, -1e6, 2e6, 2e6))) {
        scrolled |= control->paintRect();
    }
    // Scrolled fully right and down, the drawing's far edges must lie within the canvas, allowing
    // one pixel of rounding.
    EXPECT_LE(scrolled.right(), canvas.width() + 1);
    EXPECT_LE(scrolled.bottom(), canvas.height() + 1);
    // A drawing wider than the canvas needs a horizontal scroll range.
    if (drawing.right() > canvas.width()) {
        EXPECT_GT(window.HScroll()->maximum(), 0);
    }

    // Cascade keeps every window large enough to work in, even a single one.
    item("mnuWindowCascade").trigger();
    // After Cascade, each window keeps at least half the workspace's width and height and stays
    // inside it.
    for (QMdiSubWindow* child : area.subWindowList()) {
        EXPECT_GE(child->width(), space.width() / 2);
        EXPECT_GE(child->height(), space.height() / 2);
        EXPECT_TRUE(space.contains(child->geometry()));
    }
    closeWithoutSaving(2);
}

}  // namespace
}  // namespace vrn::testing
