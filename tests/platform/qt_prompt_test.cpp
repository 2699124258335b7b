/*
 * Each test here answers a QtPrompt dialog from the test itself. It arms answerNextDialog before
 * calling a prompt method: the call blocks in the dialog's own modal loop, and only that loop
 * fires the armed timer. The timer finds the dialog, checks its title, text, starting values and
 * options against the arguments passed, then accepts, rejects or clicks as a user would. Back from
 * the call, the test checks what the prompt method answered.
 */
#include "platform/qt_prompt.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vrn {
namespace {

// Hands the next modal dialog of type Dialog to action once it is shown, as a user would answer
// it. A dialog of another kind, or none within five seconds, fails the test and is closed, so
// no test can hang on a dialog.
template <typename Dialog>
void answerNextDialog(std::function<void(Dialog*)> action) {
    // Heap-allocated because the timer must outlive this function, which returns before the prompt
    // call opens its dialog; it deletes itself with deleteLater once it has found a dialog or
    // given up.
    auto* poll = new QTimer;
    // Shared so the clock outlives this function along with the lambda; the five seconds count
    // from arming, not from when the dialog shows.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // Polled rather than checked once, since the modal widget exists only after the prompt call
    // has entered its loop.
    QObject::connect(poll, &QTimer::timeout, [poll, clock, action] {
        QWidget* modal = QApplication::activeModalWidget();
        // qobject_cast gives null both when no modal widget is up yet and when it is of another
        // type, so both cases fall through to the timeout check.
        if (auto* dialog = qobject_cast<Dialog*>(modal)) {
            // Stopped before the action runs, so a later tick cannot hand the same dialog to the
            // action a second time.
            poll->stop();
            poll->deleteLater();
            action(dialog);
        } else if (clock->elapsed() > 5000) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "the expected dialog did not appear";
            // Rejecting the wrong dialog makes the blocked prompt call return, so the test fails
            // instead of hanging; with no modal widget at all there is nothing to close.
            if (auto* other = qobject_cast<QDialog*>(modal)) {
                other->reject();
            }
        }
    });
    poll->start(10);
}

// Button2 of YesNoCancel is No, so No must be the default; the bold markup must come back as
// written because the box shows plain text; Yes, the button clicked, is what messageBox answers.
TEST(QtPrompt, MessageBoxShowsTheStyleAndReturnsThePressedButton) {
    QtPrompt prompt("Vrn");
    answerNextDialog<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), "Vrn");
        EXPECT_EQ(box->text(), "Save <b>now</b>?");
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->buttons().size(), 3);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(prompt.messageBox("Save <b>now</b>?", {.buttons = MsgBoxButtons::YesNoCancel,
                                                     .icon = MsgBoxIcon::Question,
                                                     .defaultButton = MsgBoxDefault::Button2}),
              MsgBoxResult::Yes);
}

// Rejecting the box, as Escape or closing the window would, answers No for a YesNo box, and the
// title passed to this call takes the place of the one given to the constructor.
TEST(QtPrompt, ClosingAMessageBoxGivesItsEscapeAnswer) {
    QtPrompt prompt("Vrn");
    answerNextDialog<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), "Exit Dependency Editor");
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        box->reject();
    });
    EXPECT_EQ(
        prompt.messageBox("Exit?", {.buttons = MsgBoxButtons::YesNo, .icon = MsgBoxIcon::Critical},
                          "Exit Dependency Editor"),
        MsgBoxResult::No);
}

TEST(QtPrompt, InputBoxReturnsTheTextOrNothingOnCancel) {
    QtPrompt prompt("Vrn");
    answerNextDialog<QInputDialog>([](QInputDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "New Name");
        EXPECT_EQ(dialog->labelText(), "Please Enter The New Name for this alternative");
        EXPECT_EQ(dialog->textValue(), "Alternative 1");
        dialog->setTextValue("Renamed");
        dialog->accept();
    });
    EXPECT_EQ(prompt.inputBox("Please Enter The New Name for this alternative", "New Name",
                              "Alternative 1"),
              QString("Renamed"));

    // A cancelled input answers no value at all rather than an empty string, so a caller can tell
    // Cancel from a field the user emptied.
    answerNextDialog<QInputDialog>([](QInputDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(prompt.inputBox("Name?").has_value());
}

TEST(QtPrompt, SaveDialogTakesFilterExtensionAndFlags) {
    QtPrompt prompt("Vrn");
    QTemporaryDir dir;
    const QString target = QDir(dir.path()).filePath("matrix");
    answerNextDialog<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Vrn");
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // The pipe-separated filter pairs become Qt name filters, and the "*.*" pattern becomes
        // "*".
        EXPECT_EQ(dialog->nameFilters(), (QStringList{"Vrn-Matrix (*.vrn)", "All Files (*)"}));
        EXPECT_EQ(dialog->defaultSuffix(), "vrn");
        // Flags 2052 do not ask before replacing a file.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        // The starting folder is taken from the folder of the proposed fileName.
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
        // Typed into the name box: selectFile would race the listing of the folder shown.
        auto* typed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(typed, nullptr);
        typed->setText(QFileInfo(target).fileName());
        static_cast<QDialog*>(dialog)->accept();  // as the Save button does
    });
    const std::optional<QString> chosen =
        prompt.saveFile({.filter = "Vrn-Matrix (*.vrn)|*.vrn|All Files (*.*)|*.*",
                         .defaultExt = "vrn",
                         .fileName = QDir(dir.path()).filePath("Document_1_1"),
                         .flags = 2052});
    ASSERT_TRUE(chosen.has_value());
    // The typed name "matrix" has no suffix, so the dialog adds the default suffix "vrn".
    EXPECT_EQ(QFileInfo(*chosen).fileName(), "matrix.vrn");
}

TEST(QtPrompt, OpenDialogCancelAnswersNothing) {
    QtPrompt prompt("Vrn");
    answerNextDialog<QFileDialog>([](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Open");
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        dialog->reject();
    });
    // The optional answer converts to false when the dialog is cancelled.
    EXPECT_FALSE(prompt.openFile({.title = "Open", .filter = "*.vrn|*.vrn", .flags = 4}));
}

// With RgbInit the dialog starts from the colour passed in; with flags 0 it starts from black
// whatever colour is passed.
TEST(QtPrompt, ColourDialogStartsFromTheGivenColourOnlyWithItsFlag) {
    QtPrompt prompt("Vrn");
    answerNextDialog<QColorDialog>([](QColorDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Choose new color");
        EXPECT_EQ(dialog->currentColor(), QColor(1, 2, 3));
        dialog->setCurrentColor(QColor(9, 8, 7));
        dialog->accept();
    });
    EXPECT_EQ(prompt.chooseColor("Choose new color", QColor(1, 2, 3), ColorDialogFlags::RgbInit),
              QColor(9, 8, 7));

    answerNextDialog<QColorDialog>([](QColorDialog* dialog) {
        EXPECT_EQ(dialog->currentColor(), QColor(Qt::black));
        dialog->reject();
    });
    EXPECT_FALSE(prompt.chooseColor("Colour", QColor(1, 2, 3), 0).has_value());
}

TEST(QtPrompt, PageSetupStartsFromTheChoiceAndAnswersThePrinterChosen) {
    QtPrompt prompt("Vrn");
    const QTemporaryDir folder;
    const PrinterChoice current{
        .outputFile = folder.filePath("setup.pdf"),
        .pageLayout = QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF())};
    answerNextDialog<QPrintDialog>([&current](QPrintDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Page Setup");
        EXPECT_EQ(dialog->printer()->outputFileName(), current.outputFile);
        // The dialog's printer starts from the choice passed in: its output file and its A5 page
        // size.
        EXPECT_EQ(dialog->printer()->pageLayout().pageSize().id(), QPageSize::A5);
        // It sets up the printer: nothing of one print, and no Print button.
        QStringList shown;
        for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->isVisibleTo(dialog)) {
                shown << button->text();
            }
        }
        EXPECT_TRUE(shown.contains("OK")) << shown.join(", ").toStdString();
        EXPECT_FALSE(shown.contains("&Print"));
        EXPECT_FALSE(shown.contains("&Options >>"));
        dialog->accept();
    });
    // Accepting the dialog answers the printer's settings as a PrinterChoice, keeping the file and
    // the landscape orientation. Rejecting it answers no choice.
    const std::optional<PrinterChoice> chosen = prompt.pageSetup(current);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->outputFile, current.outputFile);
    EXPECT_EQ(chosen->pageLayout.orientation(), QPageLayout::Landscape);

    answerNextDialog<QPrintDialog>([](QPrintDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(prompt.pageSetup(current).has_value());
}

// The print dialog's file field offers the proposed file (a relative name from the current
// folder), even when the printer prints into a file already, as after Page Setup chose one: each
// matrix prints beside its own file. Without a proposal it offers the printer's file. A printer
// that prints into a file prints into the file offered when the user accepts; the others are
// cancelled, and nothing prints.
TEST(QtPrompt, PrintDialogOffersTheProposedFile) {
    QtPrompt prompt("Vrn");
    const QTemporaryDir folder;
    struct Case {
        QString printerFile;
        QString proposed;
        QString offered;
    };
    // In the second case a relative proposal is offered against the current folder; in the third
    // the proposal wins over the printer's file; in the fourth, with no proposal, the printer's
    // own file is offered.
    const Case cases[] = {
        {{}, folder.filePath("matrix.pdf"), folder.filePath("matrix.pdf")},
        {{}, "Document_1_1.pdf", QDir::current().absoluteFilePath("Document_1_1.pdf")},
        {folder.filePath("chosen.pdf"), folder.filePath("matrix.pdf"),
         folder.filePath("matrix.pdf")},
        {folder.filePath("chosen.pdf"), {}, folder.filePath("chosen.pdf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposed.toStdString());
        QPrinter printer;
        // Only printers that print into a file accept the dialog, so choosePrinter must answer
        // true exactly for them; the others are rejected and must answer false.
        const bool toFile = !c.printerFile.isEmpty();
        if (toFile) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(c.printerFile);
        }
        QString offered;
        answerNextDialog<QPrintDialog>([&offered, toFile](QPrintDialog* dialog) {
            // If the field is not found, offered stays empty and the comparison below fails.
            if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) {
                offered = file->text();
            }
            if (toFile) {
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        EXPECT_EQ(prompt.choosePrinter(printer, c.proposed), toFile);
        EXPECT_EQ(offered.toStdString(), c.offered.toStdString());
        if (toFile) {
            // Accepting stores the offered file in the caller's printer, so it prints where the
            // dialog pointed.
            EXPECT_EQ(printer.outputFileName().toStdString(), c.offered.toStdString());
        }
    }
}

}  // namespace
}  // namespace vrn
