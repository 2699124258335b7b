/*
 * Connects the File menu's Open, Import Alternatives, Save, Save As and Page Setup items to
 * handlers, and gives matrix windows their file-level operations. Every handler is connected
 * through on(), which runs it through frmMain::runDocumentCommand, so pending edits in the active
 * matrix window are committed first. Opening a file works in two ways. If a matrix window already
 * holds the file, that window is brought forward. Otherwise a new window gets a fresh VRN_Matrix
 * that is also made program_.Current_Matrix, the file is read into it, and on failure the window
 * is discarded and the previous window is made active again. Save falls back to Save As when the
 * window has no file or its matrix is locked. Save As asks again and again until it gets a name it
 * may write, or the dialog is cancelled.
 */
#include "app/shell/file_commands.h"

#include "app/matrixwin/document_files.h"
#include "app/matrixwin/frm_attribution.h"
#include "app/matrixwin/frm_directions_details.h"
#include "app/matrixwin/frm_matrix.h"
#include "app/matrixwin/vrn_main.h"
#include "app/shell/frm_main.h"
#include "model/file/matrix_file_error.h"
#include "model/vrn_matrix.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShortcut>

namespace vrn {

namespace {

// What a locked matrix proposes as its new file.
const QString kLockedProposal = QStringLiteral("new filename");
// Shown by SaveMatrixAs when the user picks the window's own file for a locked matrix; the dialog
// then opens again.
const QString kLockedRefusal =
    QStringLiteral("This matrix is locked.  A locked matrix can only be saved to a new file name.");

}  // namespace

FileCommands::FileCommands(frmMain& main, VrnMain& program, ShellServices services)
    : QObject(&main), main_(main), program_(program), services_(services) {
    on("mnuFileOpen", &FileCommands::mnuFileOpen_Click);
    on("mnuAltImport", &FileCommands::mnuAltImport_Click);
    on("mnuFileSave", &FileCommands::mnuFileSave_Click);
    on("mnuFileSaveAs", &FileCommands::mnuFileSaveAs_Click);
    on("mnuFilePageSetup", &FileCommands::mnuFilePageSetup_Click);
    // Runs after the menu connections exist, because the extra key re-emits the Save item's
    // triggered signal and needs the handler connected in on().
    saveKeyWhileSaveIsOff();
}

void FileCommands::saveKeyWhileSaveIsOff() {
    // The menu item is off for a locked matrix, and with it its key; the toolbar's Save still
    // runs the command (Save As under a new name), and so does the key.
    QAction* save = main_.menuItem(QStringLiteral("mnuFileSave"));
    // The key sequence is read once here, so a later change to the menu item's shortcut is not
    // followed.
    auto* key = new QShortcut(save->shortcut(), &main_);
    key->setObjectName(QStringLiteral("SaveKey"));
    // The key is on exactly when the menu item is off, so a key press is never handled twice.
    key->setEnabled(!save->isEnabled());
    connect(save, &QAction::enabledChanged, key,
            [key](bool enabled) { key->setEnabled(!enabled); });
    // Emitting triggered directly goes around the action's disabled state and reaches
    // mnuFileSave_Click, which sends a locked matrix to Save As.
    connect(key, &QShortcut::activated, save, [save] { emit save->triggered(false); });
}

// Checks every MDI child, but only frmMatrix windows that have a file path, comparing paths with
// isSameFile. `except` lets a window ask about all the others without finding itself. The first
// match wins.
QMdiSubWindow* FileCommands::windowOfFile(const QString& path, const QWidget* except) const {
    for (QMdiSubWindow* child : main_.mdiArea().subWindowList()) {
        const auto* window = qobject_cast<const frmMatrix*>(child->widget());
        if (window != nullptr && window != except && window->hasFilePath &&
            isSameFile(window->filename, path)) {
            return child;
        }
    }
    return nullptr;
}

// Windows come in subWindowList's default creation order; windows with only a generated name are
// left out.
QStringList FileCommands::matrixFiles() const {
    QStringList files;
    for (QMdiSubWindow* child : main_.mdiArea().subWindowList()) {
        const auto* window = qobject_cast<const frmMatrix*>(child->widget());
        if (window != nullptr && window->hasFilePath) {
            files << window->filename;
        }
    }
    return files;
}

// Every command bound here passes through runDocumentCommand, so it runs guarded and sees the
// active window's typing already committed.
void FileCommands::on(const char* item, void (FileCommands::*command)()) {
    connect(main_.menuItem(QLatin1String(item)), &QAction::triggered, this,
            [this, command] { main_.runDocumentCommand([this, command] { (this->*command)(); }); });
}

std::optional<QString> FileCommands::chooseMatrixFile() {
    std::optional<QString> path = services_.prompt.openFile(openMatrixRequest());
    // A cancelled dialog (nullopt) and an empty name both count as no choice.
    if (!path || path->isEmpty()) {
        return std::nullopt;
    }
    return path;
}

void FileCommands::mnuFileOpen_Click() {
    if (const std::optional<QString> path = chooseMatrixFile()) {
        openFile(*path);
    }
}

void FileCommands::openFile(const QString& path) {
    if (QMdiSubWindow* open = windowOfFile(path)) {
        // One window per file: a second would overwrite what the first saves.
        if (open->isMinimized()) {
            open->showNormal();
        }
        main_.mdiArea().setActiveSubWindow(open);
        return;
    }
    // A file that cannot be read leaves the program as it was: this window active again.
    const QPointer<QMdiSubWindow> previous = main_.activeChild();
    if (frmMatrix* active = main_.activeMatrixWindow()) {
        active->setWindowState(kWindowNormal);
    }
    // New_Matrix_Window leaves the new window active, which is why the next line finds it through
    // activeMatrixWindow.
    main_.New_Matrix_Window(false, nullptr, nullptr);
    const QPointer<frmMatrix> window = main_.activeMatrixWindow();
    if (window == nullptr) {
        return;
    }
    // The window and the program share one document object, which readDocument fills in place.
    const auto document = std::make_shared<VRN_Matrix>();
    window->setBase(document);
    program_.Current_Matrix = document;
    // The file stays the same file whatever the current folder becomes.
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    bool showDirections = false;
    try {
        // readDocument's result decides whether the Directions dialog is shown once loading is
        // finished.
        showDirections = readDocument(*document, fullPath, window, main_.componentContext());
    } catch (const MatrixFileError& error) {
        showFileError(services_.prompt, error);
        giveUpOpening(window, previous);
        return;
    } catch (const std::exception& error) {
        services_.prompt.messageBox(QString::fromUtf8(error.what()), {.icon = MsgBoxIcon::Critical},
                                    QStringLiteral("Error"));
        giveUpOpening(window, previous);
        return;
    }
    window->newdocpreferences(true);
    // The file's window size may not fit this screen.
    main_.fitActiveWindow();
    document->Draw(1, 1);
    // The menus were set for the empty window before the file was read.
    window->Do_menus();
    if (showDirections) {
        Show_Directions_Dialog(program_, services_.prompt, QStringLiteral("Directions"),
                               program_.Directions_Object, &main_);
    }
    // window is a QPointer, so this is null if the window was destroyed while the directions
    // dialog was up.
    if (window == nullptr) {
        return;
    }
    // The path is bound only after a successful read, so a window that failed to load never claims
    // the file.
    window->filename = fullPath;
    window->hasFilePath = true;
    window->setCaption(fullPath);
    // The one-shot flag is cleared before the signal goes out, so the guided questions are
    // requested once; the weak Auto_PGroup is locked and may yield null.
    if (document->Auto_PGroup_Dialogue) {
        document->Auto_PGroup_Dialogue = false;
        emit main_.guidedQuestionsRequested(document->Auto_PGroup.lock());
    }
    main_.mnuViewRefresh_Click();
}

void FileCommands::giveUpOpening(frmMatrix* window, QMdiSubWindow* previous) {
    if (window != nullptr) {
        window->discardUnread();
    }
    if (previous != nullptr) {
        main_.mdiArea().setActiveSubWindow(previous);
        if (auto* matrix = qobject_cast<frmMatrix*>(previous->widget())) {
            // openFile pointed Current_Matrix at the unread document; it goes back to the
            // reactivated window's document.
            program_.Current_Matrix = matrix->base();
        }
    }
}

void FileCommands::mnuAltImport_Click() {
    const QPointer<frmMatrix> window = main_.activeMatrixWindow();
    if (window == nullptr) {
        return;
    }
    FileDialogRequest request = openMatrixRequest();
    request.title = QStringLiteral("Import Alternatives from a Matrix File");
    const std::optional<QString> path = services_.prompt.openFile(request);
    // The window is checked again after the modal dialog, since it may have closed while the
    // dialog was open.
    if (!path || path->isEmpty() || window == nullptr) {
        return;
    }
    try {
        // Only MatrixFileError is handled here; any other exception goes on to the guard set up by
        // runDocumentCommand.
        importAlternatives(*window->base(), *path);
    } catch (const MatrixFileError& error) {
        showFileError(services_.prompt, error);
        return;
    }
    window->Redraw(true);
}

void FileCommands::mnuFileSave_Click() {
    const QPointer<frmMatrix> window = main_.activeMatrixWindow();
    if (window == nullptr) {
        return;
    }
    // showAttribution receives program_, whose Current_Matrix is first set to this window's
    // document.
    program_.Current_Matrix = window->base();
    showAttribution(program_, &main_);
    if (window == nullptr) {
        return;
    }
    VRN_Matrix& document = *window->base();
    // A window without a file, or with a locked matrix, goes to Save As, so a locked matrix is
    // never written back to its own file.
    if (!window->hasFilePath || document.locked) {
        SaveMatrixAs();
        return;
    }
    // Writes to the window's current file; the SaveOutcome is not used.
    saveDocumentAsking(services_.prompt, document, window->filename, false);
}

// Unlocked: the window's filename, which for a never-saved window is the name generated by
// New_Matrix_Window. Locked with filename "/work/a.vrn": "/work/new filename". Locked without a
// file path: just "new filename".
QString FileCommands::proposedName(frmMatrix& window) const {
    if (!window.base()->locked) {
        return window.filename;
    }
    // A locked matrix's new file starts beside its old one.
    return window.hasFilePath ? QFileInfo(window.filename).dir().filePath(kLockedProposal)
                              : kLockedProposal;
}

bool FileCommands::SaveMatrixAs() {
    frmMatrix* window = main_.activeMatrixWindow();
    if (window == nullptr) {
        return false;
    }
    Prompt& prompt = services_.prompt;
    VRN_Matrix& document = *window->base();
    // Each pass shows the dialog again with the same proposal; only a cancel, a failed save or a
    // successful save leaves the loop.
    for (;;) {
        const std::optional<QString> chosen =
            prompt.saveFile(saveMatrixRequest(proposedName(*window)));
        if (!chosen || chosen->isEmpty()) {
            return false;
        }
        const bool ownFile = window->isOwnFile(*chosen);
        if (ownFile && document.locked) {
            prompt.messageBox(kLockedRefusal);
            continue;
        }
        // The window's own file skips both checks. Any other name already held by another window,
        // or one the user will not replace, sends the dialog back.
        if (!ownFile &&
            (window->heldByAnotherWindow(*chosen) || !mayReplaceFile(prompt, *chosen))) {
            continue;
        }
        // A declined or failed save returns false, and the window keeps its old name and caption.
        if (saveDocumentAsking(prompt, document, *chosen, false) != SaveOutcome::Saved) {
            return false;
        }
        window->filename = *chosen;
        window->hasFilePath = true;
        window->setCaption(*chosen);
        return true;
    }
}

void FileCommands::mnuFileSaveAs_Click() {
    const QPointer<frmMatrix> window = main_.activeMatrixWindow();
    if (window == nullptr) {
        return;
    }
    program_.Current_Matrix = window->base();
    // Save_As_Running is true only while the attribution dialog is open.
    program_.Save_As_Running = true;
    showAttribution(program_, &main_);
    program_.Save_As_Running = false;
    if (window == nullptr) {
        return;
    }
    // Save As here goes through the window's own SaveMatrixAs, with the Save_As_Locked value left
    // in program_ after the dialog.
    window->SaveMatrixAs(program_.Save_As_Locked);
    window->Redraw();
}

void FileCommands::mnuFilePageSetup_Click() {
    // A cancelled page setup returns nullopt and keeps the previous printer choice.
    if (std::optional<PrinterChoice> choice = services_.prompt.pageSetup(program_.Printer_Choice)) {
        program_.Printer_Choice = std::move(*choice);
    }
}

}  // namespace vrn
