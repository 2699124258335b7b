/*
 * Connects three menu items to `run`, which draws the active matrix in three steps. Step 1 reads
 * the template, step 2 opens the stencil, and step 3 lets the matrix draw itself onto an SVG page.
 * Each step that fails shows its own message and opens no window. On success a `DrawingWindow` is
 * opened, and it takes ownership of the page and the stencil.
 */
#include "app/shell/drawing_commands.h"

#include "app/matrixwin/frm_matrix.h"
#include "app/matrixwin/vrn_main.h"
#include "app/shell/drawing_window.h"
#include "app/shell/frm_main.h"
#include "model/vrn_matrix.h"
#include "platform/drawing_svg_page.h"
#include "platform/drawing_template.h"
#include "platform/svg_font_metrics.h"

#include <QAction>
#include <QApplication>

#include <exception>
#include <filesystem>
#include <memory>

namespace vrn {

namespace {

const QString kProblemTitle = QStringLiteral("Problem generating Visio");
// Our drawing errors carry a description only.
constexpr int kDrawingErrorNumber = 0;

// What each command says when the template (step 1) or the stencil (step 2) cannot be had.
QString missingFileMessage(DrawingCommands::Command command, const char* file) {
    // The template and stencil messages are worded per command. Diagnose falls through to the
    // general wording after the switch.
    switch (command) {
        case DrawingCommands::Command::Generate:
            return QStringLiteral(
                       "Can't find the file '%1' that was installed with VRN. Is the "
                       "template directory correctly specified (see options)?")
                .arg(QLatin1String(file));
        case DrawingCommands::Command::GenerateHtml:
            return QStringLiteral(
                       "Can't find '%1'. Is the Visio template directory correctly "
                       "specified (see options)?")
                .arg(QLatin1String(file));
        case DrawingCommands::Command::Diagnose:
            break;
    }
    return QStringLiteral(
               "Can't find '%1'. Is the template directory correctly specified (see options)?")
        .arg(QLatin1String(file));
}

// The busy pointer while a command runs, the standard one again however it ends.
class BusyPointer {
public:
    // The pointer is restored on every way out of the scope that holds it, including the early
    // returns after an error message.
    BusyPointer() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace

DrawingCommands::DrawingCommands(frmMain& main, VrnMain& program, ShellServices services)
    : QObject(&main), main_(main), program_(program), services_(services) {
    const std::pair<const char*, Command> items[] = {
        {"mnuFileGenerate", Command::Generate},
        {"mnuFileGenerateHTML", Command::GenerateHtml},
        {"mnuFileDiagnose", Command::Diagnose},
    };
    // Every item runs through `runDocumentCommand`, so each command goes through the main window's
    // own wrapper rather than being called directly.
    for (const auto& [item, command] : items) {
        connect(main_.menuItem(QLatin1String(item)), &QAction::triggered, this,
                [this, command] { main_.runDocumentCommand([this, command] { run(command); }); });
    }
}

DrawingWindow* DrawingCommands::run(Command command) {
    // With no child window at all, nothing happens. A child that is not a matrix window gets the
    // message below instead.
    if (main_.activeChild() == nullptr) {
        return nullptr;
    }
    frmMatrix* window = main_.activeMatrixWindow();
    if (window == nullptr) {
        services_.prompt.messageBox(QStringLiteral("TBD: Generate Visio"));
        return nullptr;
    }
    // Diagnose is Generate with the program's debug flag set for the time of the drawing.
    if (command == Command::Diagnose) {
        program_.Visio_Debug = true;
    }
    Prompt& prompt = services_.prompt;
    // The page's opener and the window's Save dialog are given the same copy of the check. Any
    // file the page writes, and any file saved from the window, is therefore tested against the
    // open matrices.
    const OutputFiles outputs = main_.outputFiles();
    const std::filesystem::path folder = program_.prefs.templateFolder().toStdString();
    std::unique_ptr<SvgDrawingPage> page;
    std::unique_ptr<DrawingStencilFile> stencil;
    {
        const BusyPointer busy;
        // Step 1: a new drawing from the template.
        DrawingTemplate layout;
        try {
            layout = ReadDrawingTemplate(folder / kDrawingTemplateFile);
        } catch (const std::exception&) {
            prompt.messageBox(missingFileMessage(command, kDrawingTemplateFile),
                              {.icon = MsgBoxIcon::Critical}, kProblemTitle);
            return nullptr;
        }
        // Step 2: the stencil the template names, and its masters.
        try {
            // The stencil is found in the same folder as the template, under the name the template
            // itself gives.
            stencil = DrawingStencilFile::Open(folder / layout.stencilFile);
        } catch (const std::exception&) {
            prompt.messageBox(missingFileMessage(command, kDrawingStencilFile),
                              {.icon = MsgBoxIcon::Critical}, kProblemTitle);
            return nullptr;
        }
        // Step 3: the matrix drawn on the drawing's page.
        page = std::make_unique<SvgDrawingPage>(
            layout, std::make_shared<SvgFontMetrics>(layout.font), outputs.opener());
        try {
            // The last argument is true only for the web-page command.
            window->base()->ReportVisio(*page, stencil.get(), stencil->Masters(),
                                        command == Command::GenerateHtml);
        } catch (const std::exception& error) {
            // The message shows the error's text followed by "Error Number:0", because drawing
            // errors carry no number of their own.
            prompt.messageBox(QStringLiteral("%1 Error Number:%2")
                                  .arg(QString::fromUtf8(error.what()))
                                  .arg(kDrawingErrorNumber));
            return nullptr;
        }
    }
    if (command == Command::Diagnose) {
        program_.Visio_Debug = false;
    }
    // Save offers the matrix's name beside its file, as Export to Word and Print Report do.
    auto* drawing =
        new DrawingWindow(std::move(page), std::move(stencil), prompt, outputs,
                          window->fileNamedAfterDocument(QStringLiteral("svg")), &main_);
    drawing->show();
    return drawing;
}

}  // namespace vrn
