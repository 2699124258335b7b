/*
 * Decides whether a matrix window may close, and saves its document on the way out. closeEvent
 * runs Form_Unload, and agreeToClose runs saveBeforeClosing directly, both inside runGuarded;
 * saveBeforeClosing either saves to the known path through saveTo or hands over to SaveMatrixAs.
 * SaveMatrixAs loops over the save dialog until a name passes its checks or the user gives up.
 * closesUnasked_ is shared by the entry points: discardUnread and an agreeing agreeToClose set it
 * so the next close skips the questions, and a refused closeEvent clears it.
 */
#include "app/matrixwin/frm_matrix.h"

#include "app/common/command_guard.h"
#include "app/matrixwin/document_files.h"
#include "app/matrixwin/matrix_host.h"
#include "model/vrn_matrix.h"

#include <QCloseEvent>

// Saving a matrix window's document and closing the window: the questions before it closes, and
// Save As with its checks of the chosen name.

namespace vrn {

namespace {

const QString kExitTitle = QStringLiteral("Exit Dependency Editor");
const QString kSaveAsTitle = QStringLiteral("Save file As");

}  // namespace

SaveOutcome frmMatrix::saveTo(const QString& path, bool unlocked) {
    // On a failure the window keeps its file name and caption: they still name what is on disk.
    return saveDocumentAsking(prompt_, *base(), path, unlocked);
}

// Puts the window caption above the question with a blank line between, so a caption "plan" and
// the question "Save?" become "plan\n\nSave?".
QString frmMatrix::aboutThisMatrix(const QString& question) const {
    return QStringLiteral("%1\n\n%2").arg(Caption(), question);
}

// Returns true only after warning the user. With no main window, or when no other window holds the
// path, it says nothing and returns false.
bool frmMatrix::heldByAnotherWindow(const QString& path) {
    MatrixHost* host = program_.Main_Window;
    if (host == nullptr || !host->fileOpenInOtherWindow(path, *this)) {
        return false;
    }
    // Two windows on one file would each overwrite what the other saved.
    prompt_.messageBox(QStringLiteral("The file '%1' is open in another window.  Choose another "
                                      "file name, or close that window first.")
                           .arg(path),
                       {.icon = MsgBoxIcon::Exclamation}, kSaveAsTitle);
    return true;
}

// Each failed name check reopens the dialog. Every return other than Saved first writes
// Restore_locked_state back into document.locked. On Saved the flag is left as it was during the
// save, and only then does the window take the new name and caption.
SaveOutcome frmMatrix::SaveMatrixAs(bool Restore_locked_state) {
    VRN_Matrix& document = *base();
    for (;;) {
        const std::optional<QString> chosen = prompt_.saveFile(saveMatrixRequest(filename));
        QString name = filename;
        if (chosen) {
            name = *chosen;
        } else {
            document.locked = Restore_locked_state;
        }
        // An empty name here means the dialog was cancelled while the window had no file name; Yes
        // reopens the dialog.
        if (name.isEmpty()) {
            const MsgBoxResult again = prompt_.messageBox(
                aboutThisMatrix(QStringLiteral("Do you want to save your work before exiting ?")),
                {.buttons = MsgBoxButtons::YesNo}, kExitTitle);
            if (again == MsgBoxResult::Yes) {
                continue;
            }
            document.locked = Restore_locked_state;
            return SaveOutcome::GaveUp;
        }
        if (isOwnFile(name)) {
            const MsgBoxResult again = prompt_.messageBox(
                aboutThisMatrix(
                    QStringLiteral("You must use a different file name for a 'Save As' ?")),
                {.buttons = MsgBoxButtons::OkCancel}, kSaveAsTitle);
            if (again == MsgBoxResult::Ok) {
                continue;
            }
            document.locked = Restore_locked_state;
            return SaveOutcome::GaveUp;
        }
        // The short-circuit skips the replace question for a file another window holds; either
        // refusal reopens the dialog.
        if (heldByAnotherWindow(name) || !mayReplaceFile(prompt_, name)) {
            continue;
        }
        const SaveOutcome outcome = saveTo(name, true);
        if (outcome != SaveOutcome::Saved) {
            document.locked = Restore_locked_state;
            return outcome;
        }
        filename = name;
        hasFilePath = true;
        setCaption(name);
        return SaveOutcome::Saved;
    }
}

// Returns true when the window may close. A locked matrix is only offered Save As. Otherwise No
// followed by a confirming Yes closes without saving, while No then No, or a first Yes, goes on to
// save.
bool frmMatrix::saveBeforeClosing() {
    // What the window shows is what it saves.
    commitPendingEdits();
    // The user answers for the window in front of them.
    comeToFront();
    const VRN_Matrix& document = *base();
    const MsgBoxStyle yesNo{.buttons = MsgBoxButtons::YesNo};
    if (document.locked) {
        const MsgBoxResult save = prompt_.messageBox(
            aboutThisMatrix(QStringLiteral(
                "Do you want to save this locked matrix to another file before closing ?")),
            yesNo, kExitTitle);
        // No closes without saving. Yes closes only if Save As saves, and passing true keeps the
        // matrix locked if the user gives up.
        return save != MsgBoxResult::Yes || SaveMatrixAs(true) == SaveOutcome::Saved;
    }
    const MsgBoxResult save = prompt_.messageBox(
        aboutThisMatrix(QStringLiteral("Do you want to save the file before closing ?")), yesNo,
        kExitTitle);
    if (save == MsgBoxResult::No &&
        prompt_.messageBox(aboutThisMatrix(QStringLiteral(
                               "Any changes you have made will be lost.  Do you want to exit "
                               "without saving ?")),
                           yesNo, kExitTitle) == MsgBoxResult::Yes) {
        return true;
    }
    // Asked to save, the window closes only once the work is on disk.
    const SaveOutcome saved = hasFilePath ? saveTo(filename, false) : SaveMatrixAs(false);
    return saved == SaveOutcome::Saved;
}

// Returns false to keep the window open; Current_Matrix and the host's active entity then still
// point at this window. On true both are cleared and mnuHelpDirections is disabled.
// Invalid_version, or a close already agreed or discarded, skips the questions.
bool frmMatrix::Form_Unload() {
    program_.Current_Matrix = base();
    MatrixHost* host = program_.Main_Window;
    if (host != nullptr) {
        host->setActiveEntity(ent_);
    }
    if (!closesUnasked_ && !base_->Invalid_version && !saveBeforeClosing()) {
        // The work is not on disk: the window stays with it.
        return false;
    }
    letGoOfSelection();
    withdrawStatus();
    program_.Current_Matrix = nullptr;
    if (host != nullptr) {
        host->setActiveEntity(nullptr);
        host->hostMenuItem(QStringLiteral("mnuHelpDirections")).setEnabled(false);
    }
    return true;
}

void frmMatrix::discardUnread() {
    closesUnasked_ = true;
    outerWindow()->close();
}

// Asks ahead of the close, and a yes sets closesUnasked_ so the closeEvent that follows does not
// ask again. agreed starts false, so a guarded call that does not complete refuses the close.
bool frmMatrix::agreeToClose() {
    if (closesUnasked_ || base()->Invalid_version) {
        return true;
    }
    program_.Current_Matrix = base();
    bool agreed = false;
    runGuarded(prompt_, [this, &agreed] { agreed = saveBeforeClosing(); });
    closesUnasked_ = agreed;
    return agreed;
}

// Clearing the flag on refusal makes the next close attempt ask again.
void frmMatrix::closeEvent(QCloseEvent* event) {
    bool mayClose = false;
    runGuarded(prompt_, [this, &mayClose] { mayClose = Form_Unload(); });
    if (mayClose) {
        event->accept();
    } else {
        closesUnasked_ = false;
        event->ignore();
    }
}

}  // namespace vrn
