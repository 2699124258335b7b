/*
 * Keeps every output the program writes off the file of an open matrix. `matrixFileAt` is the
 * single test: it compares a name with each file listed by `matrixFiles_` at the moment of the
 * call, using `IsSameFile` on the locally encoded names. `refusal` and `proposal` build on that
 * test to word a refusal and to find a free numbered name. `chooseFile` and `choosePrinter` loop
 * their dialogs until a name passes or the user cancels. `opener` repeats the test when the file
 * is actually opened.
 */
#include "app/matrixwin/output_files.h"

#include "model/file/same_file.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <stdexcept>
#include <utility>

namespace vrn {

namespace {

// How the matrix that `target` is reads in a refusal: by its own name when `target` names it
// another way.
QString theMatrix(const QString& target, const QString& matrixFile) {
    // When the chosen name is spelled exactly like the matrix file, the message does not repeat
    // it. A relative or linked spelling of the same file gets the matrix's own name added.
    return target == matrixFile
               ? QStringLiteral("is a matrix open in this program")
               : QStringLiteral("is the matrix '%1', open in this program").arg(matrixFile);
}

}  // namespace

OutputFiles::OutputFiles(std::function<QStringList()> matrixFiles)
    : matrixFiles_(std::move(matrixFiles)) {}

std::optional<QString> OutputFiles::matrixFileAt(const QString& target) const {
    // An empty name never matches, so a printer that prints to a device rather than to a file
    // always passes.
    if (target.isEmpty() || !matrixFiles_) {
        return std::nullopt;
    }
    const QByteArray name = QFile::encodeName(target);
    for (const QString& file : matrixFiles_()) {
        if (IsSameFile(name.toStdString(), QFile::encodeName(file).toStdString())) {
            return file;
        }
    }
    return std::nullopt;
}

std::optional<QString> OutputFiles::refusal(const QString& target) const {
    const std::optional<QString> matrix = matrixFileAt(target);
    if (!matrix) {
        return std::nullopt;
    }
    return QStringLiteral(
               "The file '%1' %2: writing there would replace the matrix.  Choose another file "
               "name.")
        .arg(target, theMatrix(target, *matrix));
}

QString OutputFiles::proposal(const QString& wanted) const {
    if (!matrixFileAt(wanted)) {
        return wanted;
    }
    // The folder part as the caller spelled it, so a relative name stays relative.
    const QFileInfo file(wanted);
    // For "out/report.pdf" (14 characters, file name 10), this keeps the first 4 characters,
    // "out/", separator included.
    const QString folder = wanted.left(wanted.size() - file.fileName().size());
    const QString extension =
        file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    // The search starts at 2 and stops at the first free name, so "out/report.pdf" becomes
    // "out/report (2).pdf". "a.b.pdf" keeps "a.b" as its base name.
    for (int number = 2;; ++number) {
        const QString other = QStringLiteral("%1%2 (%3)%4")
                                  .arg(folder, file.completeBaseName())
                                  .arg(number)
                                  .arg(extension);
        if (!matrixFileAt(other)) {
            return other;
        }
    }
}

ReportFileOpener OutputFiles::opener() const {
    // The lambda captures a copy of this object, so the opener stays usable after this object is
    // gone. The list of matrix files is read again at each open.
    return [files = *this](const std::filesystem::path& target) {
        const QString name = QFile::decodeName(QByteArray::fromStdString(target.string()));
        if (const std::optional<QString> matrix = files.matrixFileAt(name)) {
            throw std::runtime_error(
                QStringLiteral("it %1, and writing there would replace the matrix")
                    .arg(theMatrix(name, *matrix))
                    .toStdString());
        }
        return OpenReportFile(target);
    };
}

std::optional<QString> OutputFiles::chooseFile(
    Prompt& prompt, FileDialogRequest request,
    const std::function<QString(const QString&)>& written) const {
    for (;;) {
        request.fileName = proposal(request.fileName);
        const std::optional<QString> chosen = prompt.saveFile(request);
        // An empty choice is treated the same as a cancel.
        if (!chosen || chosen->isEmpty()) {
            return std::nullopt;
        }
        const QString target = written ? written(*chosen) : *chosen;
        const std::optional<QString> refused = refusal(target);
        if (!refused) {
            return target;
        }
        prompt.messageBox(*refused, {.icon = MsgBoxIcon::Exclamation});
        request.fileName = target;
    }
}

bool OutputFiles::choosePrinter(Prompt& prompt, QPrinter& printer,
                                const QString& proposedFile) const {
    QString offered = proposedFile.isEmpty() ? printer.outputFileName() : proposedFile;
    for (;;) {
        if (!prompt.choosePrinter(printer, proposal(offered))) {
            return false;
        }
        // The printer's file name is checked after the dialog, because the user may have changed
        // it there.
        const std::optional<QString> refused = refusal(printer.outputFileName());
        if (!refused) {
            return true;
        }
        prompt.messageBox(*refused, {.icon = MsgBoxIcon::Exclamation});
        offered = printer.outputFileName();
    }
}

}  // namespace vrn
