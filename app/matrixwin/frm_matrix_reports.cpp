/*
 * Prints and exports the matrix document's report, prints a captured picture of the window, and
 * runs the frame tool that captures part of the window. Printing and export both commit pending
 * edits, let the user pick a printer or file, copy the report flags into the document, and may
 * capture the whole window before handing the document to the report printer or the Word export.
 * picture1_ is shared: the report paths and the frame tool overwrite it, and Print_Captured_Image
 * prints whatever it last held. The frame tool moves through armed, dragging and captured states,
 * driven by Form_Click and frameToolFollows.
 */
#include "app/matrixwin/frm_matrix.h"

#include "app/matrixwin/frm_attribution.h"
#include "app/matrixwin/matrix_host.h"
#include "app/matrixwin/window_units.h"
#include "model/reports/printed_report.h"
#include "model/reports/printed_report_pages.h"
#include "model/vrn_matrix.h"
#include "platform/docx/word_report_export.h"
#include "platform/printer_choice.h"
#include "platform/qt_report_picture.h"
#include "platform/qt_report_printer.h"
#include "platform/window_capture.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QRubberBand>
#include <QScrollBar>

#include <cmath>
#include <exception>
#include <optional>

// The matrix window's reports and pictures: the printed report, the word-processor export, the
// printed frame-tool picture and the frame tool itself. The report flags are copied into the
// document just before each print or export, so the user's current choices always apply.

namespace vrn {

namespace {

// The smallest rubber band, in twips, when the pointer is above or left of its first corner.
constexpr float kSmallestBandTwips = 10;

// Filled with the caught exception's text by init_print_Report, which then steps the user into a
// save.
const QString kPrintFailedText = QStringLiteral(
    "An error has occured in attempting to print this form: '%1' ... Please check that your "
    "default printer in online and that you are connected to it.  In the mean time, I'll ask you "
    "to save your work.");
// Shown after each frame-tool capture, once the picture is on the clipboard.
const QString kCapturedText = QStringLiteral(
    "Captured Image can now be pasted from the clipboard into other windows applications using "
    "'Paste Special'.");

// True becomes -1 and false becomes 0, the form the document's rpt_ fields hold.
std::int16_t reportFlag(bool value) {
    return value ? std::int16_t{-1} : std::int16_t{0};
}

// The screen's pointer for the whole program: the standard shape or another one.
void setScreenPointer(std::optional<Qt::CursorShape> shape) {
    // With no shape, every override the program has pushed is popped, so the standard pointer
    // returns however many were stacked. A shape replaces the top override rather than pushing
    // another.
    if (!shape) {
        while (QApplication::overrideCursor() != nullptr) {
            QApplication::restoreOverrideCursor();
        }
    } else if (QApplication::overrideCursor() != nullptr) {
        QApplication::changeOverrideCursor(*shape);
    } else {
        QApplication::setOverrideCursor(*shape);
    }
}

// Encodes the picture as PNG in memory for the Word export.
QByteArray pngBytes(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

QString frmMatrix::fileNamedAfterDocument(const QString& suffix) const {
    // A generated name has no extension, though it may hold a dot.
    if (!hasFilePath) {
        return filename + QLatin1Char('.') + suffix;
    }
    const QFileInfo file(filename);
    return file.dir().filePath(file.completeBaseName() + QLatin1Char('.') + suffix);
}

// The main window's output files are used when it exists. Otherwise a local set is made whose list
// is the document's own path, or empty while it has none.
OutputFiles frmMatrix::outputFiles() const {
    if (const MatrixHost* host = program_.Main_Window) {
        return host->outputFiles();
    }
    return OutputFiles([this] { return hasFilePath ? QStringList{filename} : QStringList{}; });
}

void frmMatrix::Copy_Report_Options() {
    const ReportFlags& flags = program_.report;
    // All sixteen flags are copied each time, so a choice turned off since the last print is
    // cleared in the document too.
    VRN_Matrix& document = *base();
    document.rpt_CurrentPractices = reportFlag(flags.Report_CurrentPractices);
    document.rpt_MatrixImage = reportFlag(flags.Report_MatrixImage);
    document.rpt_MatrixDescription = reportFlag(flags.Report_MatrixDescription);
    document.rpt_MatrixAttribution = reportFlag(flags.Report_MatrixAttribution);
    document.rpt_CurrentPracticeDescriptions = reportFlag(flags.Report_CurrentPracticeDescriptions);
    document.rpt_TargetPracticeDescriptions = reportFlag(flags.Report_TargetPracticeDescriptions);
    document.rpt_IncludeHiddenAlternatives = reportFlag(flags.Report_IncludeHiddenAlternatives);
    document.rpt_IncludeAlternativeImages = reportFlag(flags.Report_IncludeAlternativeImages);
    document.rpt_IncludeCustomFields = reportFlag(flags.Report_IncludeCustomFields);
    document.rpt_IncludeCustomImages = reportFlag(flags.Report_IncludeCustomImages);
    document.rpt_CurrentPracticeInteractions = reportFlag(flags.Report_CurrentPracticeInteractions);
    document.rpt_TargetPracticeInteractions = reportFlag(flags.Report_TargetPracticeInteractions);
    document.rpt_CurrentTargetInteractions = reportFlag(flags.Report_CurrentTargetInteractions);
    document.rpt_InteractionValues = reportFlag(flags.Report_InteractionValues);
    document.rpt_InteractionDescriptions = reportFlag(flags.Report_InteractionDescriptions);
    document.rpt_BlankInteractions = reportFlag(flags.Report_BlankInteractions);
}

void frmMatrix::Print_Report() {
    // A timer may print long after the command: the report has what the fields show then.
    commitPendingEdits();
    QPrinter printer(QPrinter::HighResolution);
    applyPrinterChoice(program_.Printer_Choice, printer);
    const OutputFiles outputs = outputFiles();
    // A cancelled dialog returns before the flags are copied or the window is captured. The
    // suggested file name is the document's name with a pdf extension.
    if (!outputs.choosePrinter(prompt_, printer, fileNamedAfterDocument(QStringLiteral("pdf")))) {
        return;
    }
    // The print dialog leaves the screen before the window is captured.
    QApplication::processEvents();
    Copy_Report_Options();
    std::optional<ReportPicture> image;
    // With the image flag off, no capture is taken, picture1_ keeps its last picture, and the
    // report gets a null picture.
    if (program_.report.Report_MatrixImage) {
        // The capture also stays in picture1_ and on the clipboard, so it can be printed alone or
        // pasted later.
        picture1_ = Capture_Form_Client(*this);
        putPictureOnClipboard(picture1_);
        image = toReportPicture(picture1_);
    }
    QtReportPrinter reportPrinter(printer, outputs.opener());
    try {
        // A ReportError whose job ended still printed something. Any other error leaves this
        // method for the caller.
        base()->PrintReport(reportPrinter, image ? &*image : nullptr);
    } catch (const ReportError& error) {
        if (!error.jobEnded()) {
            throw;  // nothing was printed: reported as a failed print
        }
        // The job was printed without the parts that failed: the user must not take it whole.
        QStringList parts;
        // Each failed part's message goes on its own line of the warning.
        for (const std::string& failure : error.failures()) {
            parts << QString::fromStdString(failure);
        }
        prompt_.messageBox(
            QStringLiteral("The report was printed, but these parts of it failed:\n%1")
                .arg(parts.join(QLatin1Char('\n'))),
            {.icon = MsgBoxIcon::Exclamation});
    }
}

void frmMatrix::init_print_Report() {
    try {
        // The bars are hidden for the whole print, the capture included, and are shown again on
        // both the normal and the failing path.
        vScroll_->setVisible(false);
        hScroll_->setVisible(false);
        Print_Report();
        vScroll_->setVisible(true);
        hScroll_->setVisible(true);
    } catch (const std::exception& error) {
        vScroll_->setVisible(true);
        hScroll_->setVisible(true);
        // After a failed print the user is walked into a save. The document is made current, and
        // the attribution dialog runs with Save_As_Running set only while it is open. The save-as
        // and a redraw follow.
        prompt_.messageBox(kPrintFailedText.arg(QString::fromUtf8(error.what())));
        program_.Current_Matrix = base();
        program_.Save_As_Running = true;
        showAttribution(program_, this);
        program_.Save_As_Running = false;
        SaveMatrixAs(program_.Save_As_Locked);
        Redraw(false);
    }
}

void frmMatrix::Print_Captured_Image() {
    // picture1_ is null until a report capture or the frame tool has filled it.
    if (picture1_.isNull()) {
        prompt_.messageBox(QStringLiteral("There is no captured image to print."));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    applyPrinterChoice(program_.Printer_Choice, printer);
    const OutputFiles outputs = outputFiles();
    // No default file name is offered here, unlike for the report.
    if (!outputs.choosePrinter(prompt_, printer, {})) {
        return;
    }
    QtReportPrinter reportPrinter(printer, outputs.opener());
    PrinterPageOutput page(reportPrinter);
    page.Print_Picture_To_Page(toReportPicture(picture1_), false, std::nullopt, "");
    page.EndDoc();
}

void frmMatrix::Export_Word() {
    commitPendingEdits();
    const OutputFiles outputs = outputFiles();
    // An empty result means the dialog was cancelled, and the export stops before touching the
    // flags or capturing. The filter pairs each description with a pattern, separated by bars.
    const std::optional<QString> chosen = outputs.chooseFile(
        prompt_, {.filter = QStringLiteral("*.docx|*.docx|All Files (*.*)|*.*"),
                  .defaultExt = QStringLiteral("docx"),
                  .fileName = fileNamedAfterDocument(QStringLiteral("docx")),
                  .flags = FileDialogFlags::HideReadOnly | FileDialogFlags::OverwritePrompt});
    if (!chosen) {
        return;
    }
    // The dialog leaves the screen before the window is captured.
    QApplication::processEvents();
    Copy_Report_Options();
    // Left empty when the image flag is off, so the export receives an empty view.
    QByteArray picture;
    if (program_.report.Report_MatrixImage) {
        picture1_ = Capture_Form_Client(*this);
        putPictureOnClipboard(picture1_);
        picture = pngBytes(picture1_);
    }
    // The export tells the user itself why it failed.
    ExportWordReport(
        *base(), chosen->toStdString(),
        std::string_view(picture.constData(), static_cast<std::size_t>(picture.size())),
        outputs.opener());
}

void frmMatrix::Timer_Print_Report_Timer() {
    // The timer is stopped first so it fires once for each time it is started, even if the print
    // is slow or fails.
    Timer_Print_Report.setEnabled(false);
    init_print_Report();
}

void frmMatrix::Timer_Export_word_Timer() {
    Timer_Export_word.setEnabled(false);
    // Export errors derived from std::exception end here as a message instead of leaving the timer
    // handler.
    try {
        Export_Word();
    } catch (const std::exception& error) {
        prompt_.messageBox(QStringLiteral("The report could not be exported: %1").arg(error.what()),
                           {.icon = MsgBoxIcon::Critical});
    }
}

void frmMatrix::Form_Click() {
    // There are three states. While a band is being dragged, a click captures it; when the tool is
    // only armed, a click starts the band; otherwise the click clears the selection.
    if (Frametool_Active) {
        // The capture is recorded and the host's print-captured menu item is enabled, so the
        // picture can be printed later.
        Frametool_Captured = true;
        if (MatrixHost* host = program_.Main_Window) {
            host->hostMenuItem(QStringLiteral("munFilePrintCaptured")).setEnabled(true);
        }
        Frametool_Active = false;
        // Both flags are cleared so the next click on the window is an ordinary one.
        Frametool_Enabled = false;
        setScreenPointer(std::nullopt);
        // The band is hidden and the repaint processed before the capture, so the band does not
        // appear in the picture.
        frameToolBand_->hide();
        QApplication::processEvents();
        // frameTool_ is kept in twips, while the capture region needs window pixels.
        const QRect region(windowPixels(static_cast<float>(frameTool_.left())),
                           windowPixels(static_cast<float>(frameTool_.top())),
                           windowPixels(static_cast<float>(frameTool_.width())),
                           windowPixels(static_cast<float>(frameTool_.height())));
        picture1_ = Capture_Form_Region(*this, region);
        putPictureOnClipboard(picture1_);
        prompt_.messageBox(kCapturedText);
    } else if (Frametool_Enabled) {
        setScreenPointer(Qt::CrossCursor);
        Frametool_Active = true;
        // The band starts at the last press point and grows with the pointer through
        // frameToolFollows.
        frameTool_.moveTopLeft(lastPress_);
        placeFrameTool();
        frameToolBand_->raise();
        frameToolBand_->show();
    } else {
        Clear_Selection(false, 0);
        // Only the first button group is raised, and only when it is visible.
        if (!btnGroup_.empty() && btnGroup_.front()->Visible()) {
            btnGroup_.front()->ZOrder(0);
        }
    }
}

void frmMatrix::frameToolFollows(float X, float Y) {
    // Size is the pointer's distance from the fixed top-left corner. With left 1000, X 1500 gives
    // width 500, while X 800 gives -200 and the width falls to 10 twips, so the band never flips
    // past its first corner.
    const double width = X - frameTool_.left();
    const double height = Y - frameTool_.top();
    frameTool_.setWidth(width < 0 ? kSmallestBandTwips : width);
    frameTool_.setHeight(height < 0 ? kSmallestBandTwips : height);
    placeFrameTool();
}

void frmMatrix::placeFrameTool() {
    // Each edge of the twip rectangle is converted to pixels separately for the rubber band
    // widget.
    frameToolBand_->setGeometry(windowPixels(static_cast<float>(frameTool_.left())),
                                windowPixels(static_cast<float>(frameTool_.top())),
                                windowPixels(static_cast<float>(frameTool_.width())),
                                windowPixels(static_cast<float>(frameTool_.height())));
}

bool frmMatrix::imgFrameToolVisible() const {
    // Reports the band widget's own visibility, which Form_Click turns off after a capture.
    return frameToolBand_->isVisible();
}

}  // namespace vrn
