#pragma once

#include "model/reports/report_file.h"
#include "platform/prompt.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPrinter;

namespace vrn {

// The one gate of every file the program writes from a matrix: the printed report and picture
// and the printed text as PDF, the Word report, the drawing as SVG or as a web page, and any
// output to come. None may replace the file of a matrix open in the program, whatever it is
// called: files compare as files (IsSameFile: through links, relative names, "./" and other hard
// links), against the matrices' files as they are at that moment; a matrix never saved has no
// file. The names its dialogs propose avoid those files; a name chosen that is one is refused,
// with a word why, and asked again; and every output opens its file through `opener`, which
// checks once more, so that an output written without a dialog writes nothing there either.
class OutputFiles {
public:
    // `matrixFiles` lists the files of the matrices open in the program.
    explicit OutputFiles(std::function<QStringList()> matrixFiles);

    // Opens the file an output writes (OpenReportFile) once the check lets it: the file of an open
    // matrix throws std::runtime_error saying why, and nothing is made.
    ReportFileOpener opener() const;

    // The save dialog of an output: offers the proposal for `request.fileName`, and asks again
    // after refusing a file that may not be written. `written` gives the file that a name chosen
    // is written to (an extension added, say); the check is of that file. The file to write;
    // nothing when the user cancels.
    std::optional<QString> chooseFile(
        Prompt& prompt, FileDialogRequest request,
        const std::function<QString(const QString&)>& written = {}) const;
    // The print dialog of an output, likewise for printing into a file: offers the proposal for
    // `proposedFile` (or, without one, for the file `printer` prints into). False when the user
    // cancels.
    bool choosePrinter(Prompt& prompt, QPrinter& printer, const QString& proposedFile) const;

private:
    // Why `target` may not be written, as the message that says so; nothing when it may.
    std::optional<QString> refusal(const QString& target) const;
    // `wanted` when it may be written; else the first of "name (2).ext", "name (3).ext", ... beside
    // it that may.
    QString proposal(const QString& wanted) const;
    // The file of an open matrix that `target` is; nothing when it is none.
    std::optional<QString> matrixFileAt(const QString& target) const;

    std::function<QStringList()> matrixFiles_;
};

}  // namespace vrn
