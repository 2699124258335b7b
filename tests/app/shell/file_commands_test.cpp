/*
 * Tests of the stand-alone program's File menu commands (Open, Save, Save As, Close, Exit, Import
 * Alternatives, Page Setup, printing the directions) and of a file named on the command line.
 * Matrix files are written by the model without a window into a temporary folder of each test's
 * own, then opened or overwritten through the menus. Each test queues the prompt's answers on
 * `prompt_` and the named dialogs' handlers on `dialogs_` before it triggers the command, in the
 * order the program asks, because they are taken one by one as the questions come. Afterwards the
 * recorded questions, the window captions and file names, and the bytes on disk are compared with
 * what the model's writer makes.
 */
#include "app/matrixwin/canvas_counts.h"
#include "app/matrixwin/document_files.h"
#include "app/matrixwin/scene_paintable.h"
#include "model/file/string_sink.h"
#include "model/file/tagged_record_writer.h"
#include "model/vrn_matrix.h"
#include "model/vrn_matrix_interaction.h"
#include "model/vrn_optiongroup.h"
#include "model/vrn_practice.h"
#include "model/vrn_practice_group.h"
#include "model/vrn_state.h"
#include "tests/app/shell/main_window_fixture.h"
#include "tests/model/file/pipe_reader_release.h"
#include "tests/support/file_bytes.h"
#include "tests/support/modal_script.h"
#include "tests/support/program_output.h"
#include "tests/support/saved_bytes.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <functional>

namespace vrn::testing {
namespace {

using Kind = ScriptedPrompt::Kind;

// Expected filter strings in the pipe-separated pairs of description and pattern the prompt
// records; the open filter's first description is the bare pattern, while the save filter names
// the file type.
const QString kOpenFilter = QStringLiteral("*.vrn|*.vrn|All Files (*.*)|*.*");
const QString kSaveFilter = QStringLiteral("Vrn-Matrix (*.vrn)|*.vrn|All Files (*.*)|*.*");
// Compared whole with the question text, so any change to this refusal's wording must be made here
// too.
const QString kLockedRefusal =
    QStringLiteral("This matrix is locked.  A locked matrix can only be saved to a new file name.");

// Both tools must be found on the search path; without them the print test still checks that the
// PDF exists and has a PDF header, then skips reading its text and page size.
bool pdfToolsAvailable() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

// A question about the matrix window captioned `caption`, as the window puts it.
QString about(const QString& caption, const char* question) {
    // Builds the text in the form the window uses, caption first: for caption "Document 1" the
    // text starts "Document 1", then a blank line, then the question. The tests compare whole
    // question texts against this.
    return caption + QStringLiteral("\n\n") + QLatin1String(question);
}

// What the model's writer makes of `document`.
QByteArray writerBytes(VRN_Matrix& document, bool unlocked = false) {
    // The expected file contents come from the model's own writer, so the tests compare saved
    // files byte for byte instead of field by field; `unlocked` is passed straight through to
    // SavedBytes.
    return QByteArray::fromStdString(SavedBytes(document, unlocked));
}

// The File menu's document commands in the loaded stand-alone program, with files in a folder of
// the test's own.
class FileCommandsTest : public MainWindowFixture {
protected:
    // Loading the program in the constructor means each test starts with it running and with one
    // matrix window, captioned "Document 1", as the caption checks below expect.
    FileCommandsTest() { load(); }

    // The name may hold a subfolder, as "gone/plan.vrn"; that folder must exist before a file is
    // written there.
    QString path(const char* name) const { return folder_.filePath(QLatin1String(name)); }

    // A matrix file made by the model without a window: two alternatives, changed by `change`.
    QString writeMatrix(const char* name,
                        const std::function<void(VRN_Matrix&)>& change = nullptr) {
        // Shared because the model's creation calls take it in that form; the document lives only
        // until it has been written.
        auto document = std::make_shared<VRN_Matrix>();
        document->CreateNew({}, nullptr, true);
        // Two alternatives here are what the tests rely on after opening (Alt_count 2).
        document->CreateInit(2);
        // Set before `change` runs, so a change may overwrite the title, as the "Other" case does.
        document->title = "Plan";
        if (change) {
            change(*document);
        }
        const QString file = path(name);
        saveDocument(*document, file, false);
        return file;
    }

    // File > Open of `file`.
    void open(const QString& file) {
        // The answer is queued before the command asks for it; processing events afterwards lets
        // the work that opening starts, such as showing the window, finish before the test looks.
        prompt_.answerText(file);
        item("mnuFileOpen").trigger();
        QApplication::processEvents();
    }

    // The attribution dialog answers OK, as the user leaves it.
    void attributionOk() {
        // The tests queue this before each Save and Save As they trigger, as each of them passes
        // through this dialog.
        dialogs_.then("frmAttribution",
                      [](QDialog& dialog) { dialog.findChild<QPushButton*>("btnOK")->click(); });
    }

    // The prompt records every question in the order it was asked, so a count taken before a
    // command shows how many questions that command asked.
    const ScriptedPrompt::Question& lastQuestion() const { return prompt_.questions().back(); }

    // The key as the user presses it, with the main window active.
    void pressCtrlS() {
        // Activating the main window and waiting for it lets the key press reach its shortcut; a
        // failed wait returns only from this helper, not from the test.
        main_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main_));
        QTest::keyClick(&main_, Qt::Key_S, Qt::ControlModifier);
    }
    // The model behind the active matrix window.
    VRN_Matrix& document() { return *activeWindow().base(); }

    // The temporary folder and every file the test wrote in it are removed when the test ends.
    QTemporaryDir folder_;
    // Handlers for dialogs, keyed by object name and run when that dialog appears; `seen()`
    // records the dialogs shown.
    ModalScript dialogs_;
};

TEST_F(FileCommandsTest, OpenShowsTheFileInANewWindowBoundToItsPath) {
    const QString file = writeMatrix("plan.vrn");
    // Only the file dialog is asked, so questions()[0] below is the Open prompt.
    open(file);
    const ScriptedPrompt::Question& asked = prompt_.questions().at(0);
    EXPECT_EQ(asked.kind, Kind::OpenFile);
    EXPECT_EQ(asked.file.filter, kOpenFilter);
    EXPECT_EQ(asked.file.flags, 4);
    // Open adds a second window captioned with the full path, beside the first, which it leaves
    // alone.
    EXPECT_EQ(windowCaptions(), QStringList({"Document 1", file}));
    frmMatrix& window = activeWindow();
    EXPECT_EQ(window.filename, file);
    EXPECT_TRUE(window.hasFilePath);
    EXPECT_EQ(document().title, "Plan");
    EXPECT_EQ(document().Alt_count, 2);
    // Opening also makes the new document the program's current matrix.
    EXPECT_EQ(program_.Current_Matrix, window.base());
    // What the canvas draws must match what the document holds, and the file must give at least
    // one interaction cell.
    EXPECT_EQ(window.canvasCounts(), shownByDocument(document()));
    EXPECT_GT(window.canvasCounts().interactionCells, 0);
    // The file's size for the window, to the pixel.
    EXPECT_NEAR(window.Height(), 8000, 15);
}

TEST_F(FileCommandsTest, TheDirectionsShowBeforeTheWindowIsBoundToTheFile) {
    const QString file =
        writeMatrix("directions.vrn", [](VRN_Matrix& m) { m.Directions = "Read the roof first"; });
    // The handler runs while the directions dialog is up, so it sees the new window before it
    // takes the file: still uncaptioned by the path, carrying the next generated caption "Document
    // 2", and with no file path.
    dialogs_.then("FrmDirectionsDetails", [this](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("txtDirections")->toPlainText(),
                  "Read the roof first");
        EXPECT_FALSE(activeWindow().hasFilePath);
        EXPECT_EQ(activeWindow().Caption(), "Document 2");
        dialog.findChild<QPushButton*>("btnOK")->click();
    });
    open(file);
    // Once the dialog is closed, the window carries the file's path as its caption.
    EXPECT_EQ(activeWindow().Caption(), file);
}

TEST_F(FileCommandsTest, TheGuidedQuestionsAreAskedOnceForAnUnderlinedGroupWithOptions) {
    const QString file = writeMatrix("guided.vrn", [](VRN_Matrix& m) {
        // The first practice group is named, underlined and given an option group on its first
        // practice part; these are the conditions the test's name gives for the guided questions.
        const auto group = m.Existing()->PGroups.Item(1);
        group->setName("Hiring");
        group->setFontUnderlined(true);
        std::make_shared<VRN_Optiongroup>()->Create("How?", group->PracticeParts.Item(1), nullptr);
    });
    // The spy counts emissions of the request signal; opening must emit it exactly once.
    QSignalSpy guided(&main_, &frmMain::guidedQuestionsRequested);
    open(file);
    ASSERT_EQ(guided.count(), 1);
    // The signal's first argument carries the group as a shared pointer, so its name can be
    // checked against the one set above.
    const auto group = guided[0][0].value<std::shared_ptr<VRN_PracticeGroup>>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Name(), "Hiring");
    // After the request, the document's flag for the automatic group dialogue is off.
    EXPECT_FALSE(document().Auto_PGroup_Dialogue);
}

TEST_F(FileCommandsTest, InteractionsOfColourZeroShowTheirSymbolsOnTheNormalCellColour) {
    // A document without a window stores colour 0 for every interaction.
    const char* const values[] = {"+", "-", "?"};
    const QString file = writeMatrix("plain.vrn", [&values](VRN_Matrix& m) {
        for (int i = 0; i < 3; ++i) {
            // Interactions 1 to 3 get the three symbols; the model counts items from 1.
            m.Interactions.Item(i + 1)->setValue(values[i]);
        }
    });
    open(file);
    frmMatrix& window = activeWindow();
    // Maximising before the grab gives the canvas room, so each cell's rectangle lies inside the
    // captured picture.
    window.showMaximized();
    QApplication::processEvents();
    const QImage picture = window.canvas().grab().toImage();
    // The normal cell colour is taken to be the palette's button colour.
    const QColor normal = QApplication::palette().color(QPalette::Button);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(values[i]);
        const auto interaction = document().Interactions.Item(i + 1);
        ASSERT_EQ(interaction->color, 0);
        const auto* cell = dynamic_cast<const ScenePaintable*>(interaction->Display.get());
        ASSERT_NE(cell, nullptr);
        // Shrinking the rectangle by one pixel on each side keeps the cell's border out of the
        // pixel counts.
        const QRect area = cell->paintRect().toAlignedRect().adjusted(1, 1, -1, -1);
        ASSERT_TRUE(picture.rect().contains(area));
        int background = 0;
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                // A pixel counts as background only if it is exactly the normal colour, and as ink
                // if its lightness is below half the normal colour's.
                background += pixel == normal ? 1 : 0;
                ink += pixel.lightness() < normal.lightness() / 2 ? 1 : 0;
            }
        }
        // For example, a 40 by 20 area has 800 pixels: more than 400 must be background, and ink
        // must be at least 1 pixel but fewer than 266.
        const int pixels = area.width() * area.height();
        EXPECT_GT(background, pixels / 2) << "the cell is not in the normal colour";
        EXPECT_GT(ink, 0) << "the symbol does not show";
        EXPECT_LT(ink, pixels / 3) << "the cell is dark";
    }
}

// One way to spoil a freshly written file: the file name, the damage done to it, and the title of
// the error box expected after trying to open it.
struct DamagedFile {
    const char* name;
    std::function<void(const QString& file)> damage;
    const char* title;
};

TEST_F(FileCommandsTest, AFileThatCannotBeReadLeavesNoWindowBoundToIt) {
    const DamagedFile cases[] = {
        {"missing.vrn", [](const QString& file) { QFile::remove(file); }, "Can't perform load"},
        {"truncated.vrn",
         [](const QString& file) { QFile(file).resize(fileBytes(file).size() / 2); },
         "Can't perform load"},
        {"newer.vrn",
         [](const QString& file) {
             QByteArray bytes = fileBytes(file);
             // Raises the file's version record by one, leaving the rest of the bytes as written.
             bytes.replace("\"Version\",3", "\"Version\",4");
             QFile out(file);
             out.open(QIODevice::WriteOnly);
             out.write(bytes);
         },
         "Can't perform load"},
    };
    for (const DamagedFile& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = writeMatrix(c.name);
        c.damage(file);
        const QByteArray before = fileBytes(file);
        // Each case must add exactly two questions: the file dialog and the critical error box
        // that the queued Ok answers.
        const std::size_t asked = prompt_.questions().size();
        prompt_.answerText(file);
        prompt_.answer(MsgBoxResult::Ok);
        item("mnuFileOpen").trigger();
        QApplication::processEvents();
        ASSERT_EQ(prompt_.questions().size(), asked + 2);
        EXPECT_EQ(lastQuestion().kind, Kind::MessageBox);
        EXPECT_EQ(lastQuestion().title, QLatin1String(c.title));
        EXPECT_EQ(lastQuestion().style.icon, MsgBoxIcon::Critical);
        EXPECT_EQ(windowCaptions(), QStringList{"Document 1"});
        // The generated file name of the first window stays as it was, so no window took the
        // damaged file.
        EXPECT_EQ(activeWindow().filename, "Document_1_1");
        EXPECT_EQ(program_.Current_Matrix, activeWindow().base());
        // Opening leaves the file's bytes as the damage left them.
        EXPECT_EQ(fileBytes(file), before);
        // Coming back to the program finds the window it left, and makes no new document.
        for (int i = 0; i < 3; ++i) {
            // Sent three times so that repeated returns to the program, not only the first, are
            // shown to create no document.
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(&main_, &activate);
            QApplication::processEvents();
        }
        EXPECT_EQ(windowCaptions(), QStringList{"Document 1"});
        EXPECT_EQ(activeWindow().filename, "Document_1_1");
    }
}

// A named pipe given as a matrix file is refused at once, however it comes, and nothing opens it:
// a program that did would wait for a writer for good.
TEST_F(FileCommandsTest, ANamedPipeIsRefusedAsAMatrixFileWithoutWaiting) {
    const QString pipe = path("pipe.vrn");
    // Making the pipe must succeed, or the test is meaningless; 0600 lets only the owner read and
    // write it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Watches the pipe for readers; readersSeen() at the end must be 0, showing that no way of
    // opening ever opened the pipe.
    const PipeReaderRelease release(QFile::encodeName(pipe).toStdString());
    const QString told =
        QStringLiteral("The file '%1' cannot be read: it is a named pipe, not a plain file.")
            .arg(pipe);
    // A fresh window gives Import Alternatives a document whose alternative count can be compared
    // afterwards.
    item("mnuFileNew").trigger();
    const int alternatives = document().Alt_count;
    struct Way {
        const char* name;
        // Answers the questions on the way and opens; the captions of the windows it leaves.
        std::function<QStringList()> open;
    };
    // The pipe chosen in the file dialog of the menu item `command`.
    const auto chosenIn = [&](const char* command) {
        return [&, command] {
            prompt_.answerText(pipe);
            prompt_.answer(MsgBoxResult::Ok);
            item(command).trigger();
            return windowCaptions();
        };
    };
    const Way ways[] = {
        {"File > Open", chosenIn("mnuFileOpen")},
        {"Import Alternatives", chosenIn("mnuAltImport")},
        {"the command line",
         [&] {
             // A second program and main window, with the pipe's path as its command line;
             // Main_Window is set after construction and before Show, which reads the command
             // line.
             VrnMain program;
             program.Standalone = true;
             program.Command_Line = pipe;
             program.Command_Line_Given = true;
             // Ok answers the refusal this program shows.
             prompt_.answer(MsgBoxResult::Ok);
             frmMain main(program, {settings_, prompt_, starter_});
             program.Main_Window = &main;
             main.Show();
             QApplication::processEvents();
             QStringList captions;
             // This main window's own subwindows are listed, since windowCaptions() reads the
             // fixture's main window.
             for (const QMdiSubWindow* child : main.mdiArea().subWindowList()) {
                 captions << child->windowTitle();
             }
             return captions;
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const QStringList captions = way.open();
        QApplication::processEvents();
        EXPECT_EQ(lastQuestion().kind, Kind::MessageBox);
        EXPECT_EQ(lastQuestion().text, told);
        EXPECT_EQ(lastQuestion().style.icon, MsgBoxIcon::Critical);
        // No window may carry the pipe's path in its caption; on failure the captions are printed.
        EXPECT_FALSE(captions.join('\n').contains(pipe)) << captions.join(", ").toStdString();
        // The active document's alternatives are untouched by any of the ways, the import
        // included.
        EXPECT_EQ(document().Alt_count, alternatives);
    }
    EXPECT_EQ(release.readersSeen(), 0) << "the pipe was opened";
}

TEST_F(FileCommandsTest, AWindowLeftWithoutTheFocusTakesItBackInsteadOfANewDocument) {
    item("mnuFileNew").trigger();
    // Clearing the active subwindow leaves the main window with no active child, as when focus is
    // lost.
    main_.mdiArea().setActiveSubWindow(nullptr);
    ASSERT_EQ(main_.activeChild(), nullptr);
    // Called twice to show that repeated activation returns the focus to an existing window and
    // creates no third document.
    main_.MDIForm_Activate();
    main_.MDIForm_Activate();
    EXPECT_EQ(windowCaptions(), QStringList({"Document 1", "Document 2"}));
    EXPECT_EQ(activeWindow().Caption(), "Document 2");
}

TEST_F(FileCommandsTest, OpenListsTheFilesAlternativesInTheMenuAtOnce) {
    const QString file =
        writeMatrix("three.vrn", [](VRN_Matrix& m) { m.new_alternative("Third"); });
    open(file);
    ASSERT_EQ(document().Alt_count, 3);
    // One menu action per alternative, in the document's order.
    const std::vector<QAction*>& items = main_.mnuAlt();
    ASSERT_EQ(items.size(), 3U);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i]->text(), QString::fromStdString(document().alternative(i + 1)->Name));
        // Only the action of the current alternative, Alt_i (counted from 1), is checked.
        EXPECT_EQ(items[i]->isChecked(), i + 1 == document().Alt_i) << i;
    }
    // With alternatives present, the delete item is enabled.
    EXPECT_TRUE(item("mnuAltDel").isEnabled());
}

TEST_F(FileCommandsTest, SavingANewDocumentGoesToSaveAsWithItsGeneratedName) {
    const QString file = path("new.vrn");
    attributionOk();
    prompt_.answerText(file);
    // A document never saved goes to the save dialog, proposing its generated name.
    item("mnuFileSave").trigger();
    const ScriptedPrompt::Question& asked = lastQuestion();
    EXPECT_EQ(asked.kind, Kind::SaveFile);
    EXPECT_EQ(asked.file.fileName, "Document_1_1");
    EXPECT_EQ(asked.file.filter, kSaveFilter);
    EXPECT_EQ(asked.file.defaultExt, "vrn");
    EXPECT_EQ(asked.file.flags, 2052);
    EXPECT_EQ(fileBytes(file), writerBytes(document()));
    // After saving, the document's Modified value is not empty.
    EXPECT_FALSE(document().Modified.empty());
    EXPECT_EQ(activeWindow().filename, file);
    EXPECT_EQ(activeWindow().Caption(), file);
    EXPECT_TRUE(activeWindow().hasFilePath);

    // Saved once, it is saved to its file without a dialog.
    document().title = "Second draft";
    attributionOk();
    item("mnuFileSave").trigger();
    // The second Save asks nothing: the count stays at the single save dialog of the first.
    EXPECT_EQ(prompt_.questions().size(), 1U);
    EXPECT_EQ(fileBytes(file), writerBytes(document()));
    EXPECT_TRUE(fileBytes(file).contains("Second draft"));
}

TEST_F(FileCommandsTest, ALockedMatrixIsNeverWrittenBackToItsOwnFile) {
    const QString file = writeMatrix("locked.vrn", [](VRN_Matrix& m) { m.locked = true; });
    open(file);
    const QByteArray before = fileBytes(file);
    dialogs_.then("frmAttribution", [](QDialog& dialog) {
        // The attribution dialog opens with the lock box ticked for a locked matrix, and OK keeps
        // it.
        EXPECT_TRUE(dialog.findChild<QCheckBox*>("chkLock")->isChecked());
        dialog.findChild<QPushButton*>("btnOK")->click();
    });
    const QString copy = path("copy.vrn");
    // Answers in order: the matrix's own file name, Ok to the refusal, then the copy's name for
    // the second save dialog.
    prompt_.answerText(file);
    prompt_.answer(MsgBoxResult::Ok);
    prompt_.answerText(copy);
    // The menu item is off for a locked matrix; the toolbar's button still saves.
    EXPECT_FALSE(item("mnuFileSave").isEnabled());
    main_.tbToolBar_ButtonClick("Save");
    const auto& asked = prompt_.questions();
    // Four questions: [0] is the Open dialog, [1] the save dialog proposing a new name, answered
    // with the file's own name, [2] the refusal, and [3] the second save dialog, answered with the
    // copy.
    ASSERT_EQ(asked.size(), 4U);
    // The new name is proposed in the matrix's own folder.
    EXPECT_EQ(asked[1].file.fileName, path("new filename"));
    EXPECT_EQ(asked[2].text, kLockedRefusal);
    EXPECT_EQ(asked[3].kind, Kind::SaveFile);
    EXPECT_EQ(fileBytes(file), before);
    // The copy keeps the lock record set, and the window is bound to the copy from then on.
    EXPECT_TRUE(fileBytes(copy).contains("\"Locked\",#TRUE#"));
    EXPECT_EQ(activeWindow().filename, copy);
}

TEST_F(FileCommandsTest, AFailedSaveKeepsTheWindowsNameAndCaptionAndSaysSo) {
    QDir(folder_.path()).mkdir("gone");
    const QString file = writeMatrix("gone/plan.vrn");
    open(file);
    // Removing the folder after opening makes the next write to the window's file fail.
    QDir(path("gone")).removeRecursively();
    attributionOk();
    // Ok answers the critical error box.
    prompt_.answer(MsgBoxResult::Ok);
    item("mnuFileSave").trigger();
    EXPECT_EQ(lastQuestion().title, "Can't perform save");
    EXPECT_EQ(lastQuestion().style.icon, MsgBoxIcon::Critical);
    EXPECT_EQ(activeWindow().filename, file);
    EXPECT_EQ(activeWindow().Caption(), file);

    // Save As to a folder that is not there either.
    attributionOk();
    // Save As to another name inside the removed folder fails the same way.
    prompt_.answerText(path("gone/elsewhere.vrn"));
    prompt_.answer(MsgBoxResult::Ok);
    item("mnuFileSaveAs").trigger();
    EXPECT_EQ(lastQuestion().title, "Can't perform save");
    EXPECT_EQ(activeWindow().filename, file);
    EXPECT_EQ(activeWindow().Caption(), file);
}

TEST_F(FileCommandsTest, SaveAsAsksBeforeReplacingAnotherFile) {
    const QString other = writeMatrix("other.vrn", [](VRN_Matrix& m) { m.title = "Other"; });
    const QByteArray before = fileBytes(other);
    attributionOk();
    // Answers in order: the existing file, No to replacing it, cancel the save dialog that
    // follows, and Cancel to the different-name question.
    prompt_.answerText(other);
    prompt_.answer(MsgBoxResult::No);
    prompt_.cancel();
    prompt_.answer(MsgBoxResult::Cancel);
    item("mnuFileSaveAs").trigger();
    const auto& asked = prompt_.questions();
    // Four questions: [0] the save dialog, [1] the replace question (Yes/No, naming the file), [2]
    // the save dialog cancelled, [3] the different-name question.
    ASSERT_EQ(asked.size(), 4U);
    EXPECT_EQ(asked[1].style.buttons, MsgBoxButtons::YesNo);
    EXPECT_TRUE(asked[1].text.contains(other));
    EXPECT_EQ(asked[3].text,
              about("Document 1", "You must use a different file name for a 'Save As' ?"));
    EXPECT_EQ(asked[3].title, "Save file As");
    EXPECT_EQ(fileBytes(other), before);
    // Refusing to replace leaves the other file as it was and the window unbound to any path.
    EXPECT_FALSE(activeWindow().hasFilePath);

    attributionOk();
    prompt_.answerText(other);
    // This time Yes replaces the file, and the window takes its name.
    prompt_.answer(MsgBoxResult::Yes);
    item("mnuFileSaveAs").trigger();
    EXPECT_EQ(fileBytes(other), writerBytes(document(), true));
    EXPECT_EQ(activeWindow().filename, other);
}

TEST_F(FileCommandsTest, SaveAsOfALockedMatrixWritesAnUnlockedCopyOrGivesTheLockBack) {
    const QString file = writeMatrix("locked.vrn", [](VRN_Matrix& m) { m.locked = true; });
    open(file);
    dialogs_.then("frmAttribution", [this](QDialog& dialog) {
        // For Save As of a locked matrix, the attribution dialog shows the lock box clear while
        // the program's Save_As_Locked flag is set.
        EXPECT_FALSE(dialog.findChild<QCheckBox*>("chkLock")->isChecked());
        EXPECT_TRUE(program_.Save_As_Locked);
        dialog.findChild<QPushButton*>("btnOK")->click();
    });
    // Cancel keeps the name the dialog was given: the window's own, which it refuses.
    prompt_.cancel();
    // Ok answers the refusal of the window's own name; the second cancel and the final Cancel give
    // up the save.
    prompt_.answer(MsgBoxResult::Ok);
    prompt_.cancel();
    prompt_.answer(MsgBoxResult::Cancel);
    item("mnuFileSaveAs").trigger();
    // With nothing written, the document stays locked and the window keeps its file.
    EXPECT_TRUE(document().locked);
    EXPECT_EQ(activeWindow().filename, file);

    attributionOk();
    const QString copy = path("unlocked.vrn");
    prompt_.answerText(copy);
    item("mnuFileSaveAs").trigger();
    // Saved under a new name, the copy is written unlocked and the document in the window is
    // unlocked as well.
    EXPECT_TRUE(fileBytes(copy).contains("\"Locked\",#FALSE#"));
    EXPECT_FALSE(document().locked);
    EXPECT_EQ(activeWindow().Caption(), copy);
}

// One way through the questions asked on closing an unsaved document, and whether the file ends up
// written.
struct CloseCase {
    const char* name;
    std::function<void(ScriptedPrompt&, const QString& file)> answers;
    bool saved;
};

TEST_F(FileCommandsTest, ClosingANewDocumentAsksWhetherToSaveIt) {
    // First case: No to saving, then Yes to leaving without saving, so nothing is written. Second:
    // No, then No to leaving without saving, which leads back to the save dialog, answered with
    // the file.
    const CloseCase cases[] = {
        {"no, then exit without saving",
         [](ScriptedPrompt& p, const QString&) {
             p.answer(MsgBoxResult::No);
             p.answer(MsgBoxResult::Yes);
         },
         false},
        {"no, then save after all",
         [](ScriptedPrompt& p, const QString& file) {
             p.answer(MsgBoxResult::No);
             p.answer(MsgBoxResult::No);
             p.answerText(file);
         },
         true},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        item("mnuFileNew").trigger();
        const QString file = path("closed.vrn");
        // Removed before each case, so the file exists afterwards only if that case saved it.
        QFile::remove(file);
        c.answers(prompt_, file);
        item("mnuFileClose").trigger();
        QApplication::processEvents();
        // Either way the closed window is gone, leaving only the first.
        EXPECT_EQ(windowCaptions().size(), 1);
        EXPECT_EQ(QFile::exists(file), c.saved);
        // Each queued answer must have been used, or the questions differed from the ones
        // expected.
        EXPECT_EQ(prompt_.pendingAnswers(), 0U);
    }
    // Questions [0] and [1] come from the first case; they name "Document 2", the new window being
    // closed.
    EXPECT_EQ(prompt_.questions()[0].text,
              about("Document 2", "Do you want to save the file before closing ?"));
    EXPECT_EQ(prompt_.questions()[0].title, "Exit Dependency Editor");
    EXPECT_EQ(
        prompt_.questions()[1].text,
        about("Document 2",
              "Any changes you have made will be lost.  Do you want to exit without saving ?"));
}

// An answer sequence on closing that never ends in a save: whether to start from a locked file,
// the title typed first, and the answers.
struct UnsavedCloseCase {
    const char* name;
    bool locked;
    // The title typed before closing.
    const char* title;
    std::function<void(ScriptedPrompt&, const QString& file)> answers;
};

TEST_F(FileCommandsTest, AClosingSaveThatDoesNotHappenKeepsTheWindowAndItsWork) {
    // Each case answers Yes to saving and then fails to: cancelling the file dialog, giving an
    // empty name, or cancelling the warning about characters the file cannot hold, which the
    // fourth title brings.
    const UnsavedCloseCase cases[] = {
        {"yes, then cancel the file and the different-name question", false, "Typed",
         [](ScriptedPrompt& p, const QString&) {
             p.answer(MsgBoxResult::Yes);
             p.cancel();
             p.answer(MsgBoxResult::Cancel);
         }},
        {"yes, then cancel the file twice", false, "Typed",
         [](ScriptedPrompt& p, const QString&) {
             p.answer(MsgBoxResult::Yes);
             p.cancel();
             p.answer(MsgBoxResult::Ok);
             p.cancel();
             p.answer(MsgBoxResult::Cancel);
         }},
        {"yes, then an empty name and no", false, "Typed",
         [](ScriptedPrompt& p, const QString&) {
             p.answer(MsgBoxResult::Yes);
             p.answerText("");
             p.answer(MsgBoxResult::No);
         }},
        {"yes, a file, then cancel at the code-page warning", false, "Roof \xE2\x86\x92 walls",
         [](ScriptedPrompt& p, const QString& file) {
             p.answer(MsgBoxResult::Yes);
             p.answerText(file);
             p.answer(MsgBoxResult::Cancel);
         }},
        {"locked: yes, then cancel the file", true, "Typed",
         [](ScriptedPrompt& p, const QString&) {
             p.answer(MsgBoxResult::Yes);
             p.cancel();
             p.answer(MsgBoxResult::Cancel);
         }},
    };
    for (const UnsavedCloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path("unsaved.vrn");
        QFile::remove(file);
        if (c.locked) {
            open(writeMatrix("locked.vrn", [](VRN_Matrix& m) { m.locked = true; }));
        } else {
            item("mnuFileNew").trigger();
        }
        frmMatrix& window = activeWindow();
        const QString caption = window.Caption();
        const QStringList before = windowCaptions();
        // The title is changed so the test can check that the typed work survives the failed
        // close.
        window.base()->title = c.title;
        const std::size_t asked = prompt_.questions().size();
        c.answers(prompt_, file);
        item("mnuFileClose").trigger();
        QApplication::processEvents();

        EXPECT_EQ(prompt_.pendingAnswers(), 0U);
        EXPECT_EQ(windowCaptions(), before);
        // The same window object is still active, not a replacement.
        EXPECT_EQ(&activeWindow(), &window);
        EXPECT_EQ(document().title, c.title);
        // No case may have written the file.
        EXPECT_FALSE(QFile::exists(file));
        // The first question names the window it is about.
        ASSERT_GT(prompt_.questions().size(), asked);
        EXPECT_TRUE(prompt_.questions()[asked].text.startsWith(caption + "\n\n"));
        if (c.locked) {
            prompt_.answer(MsgBoxResult::No);  // a locked matrix asks once
        } else {
            // Clears the way for closing without saving, so the window is closed before the next
            // case.
            closeWithoutSaving();
        }
        // The cleanup close must also use up every queued answer.
        item("mnuFileClose").trigger();
        QApplication::processEvents();
        EXPECT_EQ(prompt_.pendingAnswers(), 0U);
    }
}

TEST_F(FileCommandsTest, CharactersTheFileCannotHoldAreCountedOnceAndCancelSavesNothing) {
    const QString file = writeMatrix("plan.vrn", [](VRN_Matrix& m) {
        m.title = "Caf\xC3\xA9 \xE2\x82\xAC";  // all in the code page: no warning
    });
    open(file);
    attributionOk();
    // The first save asks nothing, as the existing comment on the title says, and writes exactly
    // what the writer makes.
    item("mnuFileSave").trigger();
    EXPECT_EQ(fileBytes(file), writerBytes(document()));
    const std::size_t asked = prompt_.questions().size();

    // The title's two escaped sequences and the description's one give the 3 characters the
    // warning counts; the final check shows each sequence in the title saved as one "?".
    document().title = "Roof \xE2\x86\x92 walls \xE2\x86\x92 doors";
    document().Existing()->PGroups.Item(1)->PracticeParts.Item(1)->setDescription(
        "\xF0\x9F\x98\x80");
    const QByteArray before = fileBytes(file);
    attributionOk();
    // Cancel at the warning must leave the file's bytes unchanged.
    prompt_.answer(MsgBoxResult::Cancel);
    item("mnuFileSave").trigger();
    // Exactly one question, the warning: the matrix already has a file, so no save dialog is
    // shown.
    ASSERT_EQ(prompt_.questions().size(), asked + 1);
    const ScriptedPrompt::Question& warning = lastQuestion();
    EXPECT_TRUE(
        warning.text.startsWith("3 characters of this matrix are not in the character set "
                                "of matrix files (Windows-1252) and will be saved as "
                                "\"?\"."))
        << warning.text.toStdString();
    EXPECT_EQ(warning.style.buttons, MsgBoxButtons::OkCancel);
    EXPECT_EQ(fileBytes(file), before);

    attributionOk();
    prompt_.answer(MsgBoxResult::Ok);
    item("mnuFileSave").trigger();
    // Ok at the warning writes the file, and the characters it cannot hold become "?".
    EXPECT_EQ(prompt_.questions().size(), asked + 2);
    EXPECT_TRUE(fileBytes(file).contains("\"Roof ? walls ? doors\""));
}

TEST_F(FileCommandsTest, OpeningAFileThatIsOpenBringsItsWindowToTheFront) {
    const QString file = writeMatrix("plan.vrn");
    open(file);
    frmMatrix& first = activeWindow();
    // An unsaved change in the first window; opening its file again must not reload it and lose
    // this title.
    first.base()->title = "Unsaved in the first window";
    item("mnuFileNew").trigger();
    ASSERT_NE(&activeWindow(), &first);
    // A symbolic link to the same file, giving the third name for it.
    QFile::link(file, path("link.vrn"));
    // The same file under its own path, through "." in the path, and through the link.
    for (const QString& name : {file, folder_.path() + "/./plan.vrn", path("link.vrn")}) {
        SCOPED_TRACE(name.toStdString());
        // Moving to another window first means the check below shows that the open brought the
        // first window forward.
        main_.mdiArea().activatePreviousSubWindow();
        open(name);
        // Three windows throughout: "Document 1", the file's window and the new one; no name opens
        // a fourth.
        EXPECT_EQ(main_.mdiArea().subWindowList().size(), 3);
        EXPECT_EQ(&activeWindow(), &first);
        EXPECT_EQ(first.base()->title, "Unsaved in the first window");
    }

    // Nor does Save As of another window take that file over.
    item("mnuFileNew").trigger();
    attributionOk();
    // Answers: the link's name, Ok to the message that it is open elsewhere, cancel the next save
    // dialog, Cancel at the different-name question.
    prompt_.answerText(path("link.vrn"));
    prompt_.answer(MsgBoxResult::Ok);
    prompt_.cancel();
    prompt_.answer(MsgBoxResult::Cancel);
    item("mnuFileSaveAs").trigger();
    // The message is third from last, followed by the cancelled save dialog and the different-name
    // question.
    EXPECT_EQ(prompt_.questions().at(prompt_.questions().size() - 3).text,
              "The file '" + path("link.vrn") +
                  "' is open in another window.  Choose another file name, or close that window "
                  "first.");
    EXPECT_FALSE(activeWindow().hasFilePath);
}

TEST_F(FileCommandsTest, CtrlSOnALockedMatrixDoesWhatTheToolbarsSaveDoes) {
    const QString file = writeMatrix("locked.vrn", [](VRN_Matrix& m) { m.locked = true; });
    open(file);
    ASSERT_FALSE(item("mnuFileSave").isEnabled());
    for (const char* way : {"toolbar", "key"}) {
        SCOPED_TRACE(way);
        const std::size_t asked = prompt_.questions().size();
        attributionOk();
        // Cancelling the save dialog ends each attempt after its one question.
        prompt_.cancel();
        if (std::string(way) == "toolbar") {
            main_.tbToolBar_ButtonClick("Save");
        } else {
            pressCtrlS();
        }
        QApplication::processEvents();
        ASSERT_EQ(prompt_.questions().size(), asked + 1);
        EXPECT_EQ(lastQuestion().kind, Kind::SaveFile);
        // Both ways propose a new name in the matrix's own folder rather than its own file.
        EXPECT_EQ(lastQuestion().file.fileName, path("new filename"));
    }

    // On an unlocked matrix the key saves once, through the menu item.
    item("mnuFileNew").trigger();
    const QString saved = path("saved.vrn");
    attributionOk();
    prompt_.answerText(saved);
    pressCtrlS();
    QApplication::processEvents();
    EXPECT_EQ(fileBytes(saved), writerBytes(document()));
    // Three attribution dialogs: one for each of the two locked attempts, and one for this single
    // save.
    EXPECT_EQ(dialogs_.seen().count("frmAttribution"), 3);
}

TEST_F(FileCommandsTest, ClosingASavedOrLockedDocumentSavesToTheRightPlace) {
    const QString file = writeMatrix("plan.vrn");
    open(file);
    document().title = "Changed";
    // Yes saves to the file the window already has, with no save dialog.
    prompt_.answer(MsgBoxResult::Yes);
    item("mnuFileClose").trigger();
    EXPECT_TRUE(fileBytes(file).contains("Changed"));

    const QString locked = writeMatrix("locked.vrn", [](VRN_Matrix& m) { m.locked = true; });
    open(locked);
    // A locked matrix asks only once, whether to save to another file; No closes it unsaved.
    prompt_.answer(MsgBoxResult::No);
    item("mnuFileClose").trigger();
    QApplication::processEvents();
    EXPECT_EQ(
        lastQuestion().text,
        about(locked, "Do you want to save this locked matrix to another file before closing ?"));
    // Both windows have closed, leaving the first.
    EXPECT_EQ(windowCaptions(), QStringList{"Document 1"});
}

TEST_F(FileCommandsTest, AWindowWhoseSaveFailsStaysOpen) {
    QDir(folder_.path()).mkdir("gone");
    const QString file = writeMatrix("gone/plan.vrn");
    open(file);
    QDir(path("gone")).removeRecursively();
    // Yes to saving, then Ok to the error box; the failed save keeps the window open and current.
    prompt_.answer(MsgBoxResult::Yes);
    prompt_.answer(MsgBoxResult::Ok);
    item("mnuFileClose").trigger();
    QApplication::processEvents();
    EXPECT_EQ(lastQuestion().title, "Can't perform save");
    EXPECT_EQ(windowCaptions(), QStringList({"Document 1", file}));
    EXPECT_EQ(program_.Current_Matrix, activeWindow().base());

    // Exit stops at the window that cannot be saved, no window closes, and the program goes on.
    closeWithoutSaving();
    // The same answers for the exit: Yes to saving the failing window, then Ok to its error.
    prompt_.answer(MsgBoxResult::Yes);
    prompt_.answer(MsgBoxResult::Ok);
    item("mnuFileExit").trigger();
    QApplication::processEvents();
    EXPECT_EQ(windowCaptions(), QStringList({"Document 1", file}));
    // The main window stays visible, so the program is still running.
    EXPECT_TRUE(main_.isVisible());
}

TEST_F(FileCommandsTest, WithoutAMatrixWindowTheCommandsDoNothing) {
    closeWithoutSaving();
    // With every matrix window closed, the commands have nothing to act on.
    main_.mdiArea().closeAllSubWindows();
    ASSERT_TRUE(windowCaptions().isEmpty());
    const std::size_t asked = prompt_.questions().size();
    for (const char* command :
         {"mnuFileSave", "mnuFileSaveAs", "mnuAltImport", "mnuFileClose", "mnuHelpDirections"}) {
        item(command).trigger();
    }
    // None of the commands asks anything, and none creates a window or a current matrix.
    EXPECT_EQ(prompt_.questions().size(), asked);
    EXPECT_EQ(program_.Current_Matrix, nullptr);
    EXPECT_TRUE(windowCaptions().isEmpty());
}

TEST_F(FileCommandsTest, ImportAlternativesAddsAFilesAlternativesOrNothing) {
    const QString file = writeMatrix("alternatives.vrn");
    // The file written here holds two alternatives; importing it into the active window brings
    // that window to 3.
    prompt_.answerText(file);
    item("mnuAltImport").trigger();
    // The file box says what it is for.
    EXPECT_EQ(lastQuestion().text, "Import Alternatives from a Matrix File");
    EXPECT_EQ(lastQuestion().file.filter, "*.vrn|*.vrn|All Files (*.*)|*.*");
    EXPECT_EQ(document().Alt_count, 3);
    EXPECT_EQ(main_.mnuAlt().size(), 3U);
    // The menu and the canvas follow the import at once.
    EXPECT_EQ(activeWindow().canvasCounts(), shownByDocument(document()));

    // Halving the file makes the second import fail with a critical error box, which Ok answers;
    // the alternatives stay at 3.
    QFile(file).resize(fileBytes(file).size() / 2);
    prompt_.answerText(file);
    prompt_.answer(MsgBoxResult::Ok);
    item("mnuAltImport").trigger();
    EXPECT_EQ(document().Alt_count, 3);
    EXPECT_EQ(lastQuestion().style.icon, MsgBoxIcon::Critical);

    // Cancelling the file dialog imports nothing.
    prompt_.cancel();
    item("mnuAltImport").trigger();
    EXPECT_EQ(document().Alt_count, 3);
}

TEST_F(FileCommandsTest, DirectionsPrintOnThePrinterAndPagesThatPageSetupChose) {
    const QString pdf = path("directions.pdf");
    // Printing goes to a PDF file on A5 landscape with no margins, so the page size can be read
    // back.
    const PrinterChoice chosen{
        .outputFile = pdf,
        .pageLayout = QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF())};
    prompt_.answerPageSetup(chosen);
    item("mnuFilePageSetup").trigger();
    EXPECT_EQ(lastQuestion().kind, Kind::PageSetup);
    // The chosen setup is stored in the program, and a cancelled Page Setup keeps it.
    EXPECT_EQ(program_.Printer_Choice, chosen);
    // Cancel keeps the choice.
    prompt_.cancel();
    item("mnuFilePageSetup").trigger();
    EXPECT_EQ(program_.Printer_Choice, chosen);

    // The directions print with no print dialog of their own.
    document().Directions = "Read the roof at the start";
    // The handler prints, then closes the directions dialog.
    dialogs_.then("FrmDirectionsDetails", [](QDialog& dialog) {
        dialog.findChild<QPushButton*>("btnPrint")->click();
        dialog.findChild<QPushButton*>("btnOK")->click();
    });
    const std::size_t asked = prompt_.questions().size();
    item("mnuHelpDirections").trigger();
    // Printing uses the stored choice and asks no question of its own.
    EXPECT_EQ(prompt_.questions().size(), asked);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(fileBytes(pdf).startsWith("%PDF"));
    if (!pdfToolsAvailable()) {
        GTEST_SKIP() << "pdftotext and pdfinfo are not installed: the printed page is not read";
    }
    EXPECT_TRUE(ProgramOutput("pdftotext", {pdf, "-"})
                    .value_or(QString())
                    .contains("Read the roof at the start"));
    // A5 across: 595 by 420 points.
    EXPECT_TRUE(ProgramOutput("pdfinfo", {pdf})
                    .value_or(QString())
                    .contains(QRegularExpression("Page size: +595[.0-9]* x 4(19|20)")));
}

TEST_F(FileCommandsTest, AFileNamedOnTheCommandLineOpensInTheFirstWindow) {
    const QString file = writeMatrix("started.vrn");
    VrnMain program;
    program.Standalone = true;
    // The path is given in double quotes, which the program must strip to find the file.
    program.Command_Line = QLatin1Char('"') + file + QLatin1Char('"');
    program.Command_Line_Given = true;
    frmMain main(program, {settings_, prompt_, starter_});
    // Set before Show, which reads the command line and opens the file.
    program.Main_Window = &main;
    main.Show();
    QApplication::processEvents();
    ASSERT_NE(main.activeMatrixWindow(), nullptr);
    EXPECT_EQ(main.activeMatrixWindow()->Caption(), file);
    EXPECT_EQ(main.activeMatrixWindow()->base()->title, "Plan");
    // The file takes the first window; no extra "Document 1" window is made beside it.
    EXPECT_EQ(main.mdiArea().subWindowList().size(), 1);
}

}  // namespace
}  // namespace vrn::testing
