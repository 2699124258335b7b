/*
 * Runs the matrix file steps and the user-facing checks around them. Read, save and import each
 * open a file number on the document through an OpenedMatrixFile guard, run the document's own
 * step, and close the number when the guard leaves scope, including when the step throws.
 * saveDocumentAsking chains the Windows-1252 loss warning with the write, and turns a
 * MatrixFileError into a message and a SaveOutcome. The rest builds the file dialog requests and
 * answers the same-file and replace-file questions.
 */
#include "app/matrixwin/document_files.h"

#include "app/common/prompt_messages.h"
#include "model/file/matrix_file_error.h"
#include "model/file/same_file.h"
#include "model/vrn_matrix.h"

#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <string>

namespace vrn {

namespace {

// Descriptions and patterns alternate, separated by '|'.
constexpr const char* kOpenFilter = "*.vrn|*.vrn|All Files (*.*)|*.*";
constexpr const char* kSaveFilter = "Vrn-Matrix (*.vrn)|*.vrn|All Files (*.*)|*.*";
const QString kSaveFileTitle = QStringLiteral("Save file");

// Converts to the local 8-bit file name encoding that the document's file calls take.
std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// One file number of a document, open from construction until the guard goes.
class OpenedMatrixFile {
public:
    OpenedMatrixFile(VRN_Matrix& document, const QString& path, const char* mode)
        : document_(document) {
        // OpenFile stores the opened file number in number_. If it throws, the guard is never
        // constructed, so its destructor does not run.
        document_.OpenFile(localPath(path), number_, mode);
    }
    ~OpenedMatrixFile() { document_.CloseFile(number_); }
    OpenedMatrixFile(const OpenedMatrixFile&) = delete;
    OpenedMatrixFile& operator=(const OpenedMatrixFile&) = delete;

    std::int16_t number() const { return number_; }

private:
    VRN_Matrix& document_;
    std::int16_t number_ = 0;
};

}  // namespace

bool readDocument(VRN_Matrix& document, const QString& path, MatrixWindow* window,
                  const ComponentContext& context) {
    const OpenedMatrixFile file(document, path, "Input");
    bool showDirections = false;
    document.Read(file.number(), window, showDirections, context);
    // Read sets showDirections through its reference parameter.
    return showDirections;
}

void saveDocument(VRN_Matrix& document, const QString& path, bool unlocked) {
    const OpenedMatrixFile file(document, path, "Output");
    document.Save(file.number(), unlocked);
}

void importAlternatives(VRN_Matrix& document, const QString& path) {
    const OpenedMatrixFile file(document, path, "Input");
    document.ImportAlternatives(file.number());
}

void showFileError(Prompt& prompt, const MatrixFileError& error) {
    PromptMessages(prompt).MsgBox(error.what(), MsgButtons::OKOnly, error.icon(), error.title());
}

bool mayLoseCharacters(Prompt& prompt, VRN_Matrix& document) {
    const std::size_t lost = document.CharactersSavedAsQuestionMarks();
    // Nothing would be lost, so no question is asked.
    if (lost == 0) {
        return true;
    }
    const QString what =
        lost == 1 ? QStringLiteral("1 character of this matrix is")
                  : QStringLiteral("%1 characters of this matrix are").arg(qulonglong{lost});
    const QString warning =
        what + QStringLiteral(
                   " not in the character set of matrix files (Windows-1252) and will "
                   "be saved as \"?\".\n\nSave it anyway?");
    return prompt.messageBox(warning,
                             {.buttons = MsgBoxButtons::OkCancel, .icon = MsgBoxIcon::Exclamation},
                             kSaveFileTitle) == MsgBoxResult::Ok;
}

SaveOutcome saveDocumentAsking(Prompt& prompt, VRN_Matrix& document, const QString& path,
                               bool unlocked) {
    // The warning comes before the write, so a refusal returns before the file is opened.
    if (!mayLoseCharacters(prompt, document)) {
        return SaveOutcome::GaveUp;
    }
    try {
        saveDocument(document, path, unlocked);
    } catch (const MatrixFileError& error) {
        showFileError(prompt, error);
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

FileDialogRequest openMatrixRequest() {
    return FileDialogRequest{.filter = QLatin1String(kOpenFilter),
                             .flags = FileDialogFlags::HideReadOnly};
}

FileDialogRequest saveMatrixRequest(const QString& presetName) {
    return FileDialogRequest{
        .filter = QLatin1String(kSaveFilter),
        .defaultExt = QStringLiteral("vrn"),
        .fileName = presetName,
        .flags = FileDialogFlags::HideReadOnly | FileDialogFlags::PathMustExist};
}

bool isSameFile(const QString& first, const QString& second) {
    // An empty name matches only another empty name and never reaches IsSameFile.
    if (first.isEmpty() || second.isEmpty()) {
        return first == second;
    }
    return IsSameFile(localPath(first), localPath(second));
}

bool mayReplaceFile(Prompt& prompt, const QString& path) {
    // A file that does not exist yet needs no question.
    if (!QFileInfo::exists(path)) {
        return true;
    }
    const QString question =
        QStringLiteral("The file '%1' already exists.  Do you want to replace it?").arg(path);
    // With Yes/No buttons, Button2 is No, so pressing Return does not replace the file.
    return prompt.messageBox(question,
                             {.buttons = MsgBoxButtons::YesNo,
                              .icon = MsgBoxIcon::Exclamation,
                              .defaultButton = MsgBoxDefault::Button2},
                             QStringLiteral("Save file As")) == MsgBoxResult::Yes;
}

}  // namespace vrn
