/*
 * Edits one long text in a modal dialog with Print and OK. What to edit is passed through the
 * program: Show_Directions_Dialog stores the title and the target on VrnMain, and the
 * constructor's Load_Data reads them back. Load_Data holds the state or matrix by shared pointer,
 * so OK writes to the object that was loaded. Print goes through the replaceable printText
 * callback, and the dialog shows any std::exception it throws in a message box.
 */
#include "app/matrixwin/frm_directions_details.h"

#include "app/common/literal_text.h"
#include "app/common/named_widgets.h"
#include "app/matrixwin/matrix_host.h"
#include "model/vrn_matrix.h"
#include "model/vrn_state.h"
#include "platform/text_printer.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <exception>

namespace vrn {

namespace {

// The title that switches the dialog from a matrix's directions to a state's description.
const QString kDescriptionMode = QStringLiteral("Description");
constexpr QSize kDesignSize(480, 360);

}  // namespace

FrmDirectionsDetails::FrmDirectionsDetails(VrnMain& program, Prompt& prompt, QWidget* parent)
    : QDialog(parent), program_(program), prompt_(prompt), text_(new KeptTextEdit(this)) {
    setObjectName(QStringLiteral("FrmDirectionsDetails"));
    setModal(true);
    text_->setObjectName(QStringLiteral("txtDirections"));
    QPushButton* ok = namedButton(QStringLiteral("OK"), "btnOK", this);
    QPushButton* print = namedButton(QStringLiteral("Print"), "btnPrint", this);
    // Return closes the dialog from the start; it adds lines only once the user is in the text.
    ok->setDefault(true);
    ok->setFocus();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    resize(kDesignSize);

    // Default printing uses the main window's output files, or an empty set when there is no main
    // window, together with the program's printer choice.
    printText = [this](const QString& text) {
        const OutputFiles outputs =
            program_.Main_Window != nullptr ? program_.Main_Window->outputFiles() : OutputFiles({});
        printPlainText(text, program_.Printer_Choice, prompt_, outputs.opener());
    };
    connect(ok, &QPushButton::clicked, this, &FrmDirectionsDetails::btnOK_Click);
    connect(print, &QPushButton::clicked, this, &FrmDirectionsDetails::btnPrint_Click);
    Load_Data();
}

void FrmDirectionsDetails::Load_Data() {
    mode_ = program_.Dialog_Title;
    target_ = nullptr;
    matrix_ = nullptr;
    if (mode_ == kDescriptionMode) {
        // A Directions_Object holding anything but a state leaves target_ empty, so the box starts
        // empty and OK writes nothing.
        if (const auto* state =
                std::get_if<std::shared_ptr<VRN_State>>(&program_.Directions_Object)) {
            target_ = *state;
        }
        text_->setKeptText(target_ ? target_->Description : std::string());
        setWindowTitle(
            literalWindowTitle(QStringLiteral("Description of: ") +
                               (target_ ? QString::fromStdString(target_->Name) : QString())));
        return;
    }
    matrix_ = program_.Current_Matrix;
    // With no current matrix the box starts empty and OK writes nothing.
    text_->setKeptText(matrix_ ? matrix_->Directions : std::string());
    setWindowTitle(QStringLiteral("Directions"));
}

void FrmDirectionsDetails::btnOK_Click() {
    // mode_ and the targets were fixed at load, so OK writes to the object that was loaded even if
    // the program's current matrix has changed since.
    const std::string text = text_->keptText();
    if (mode_ == kDescriptionMode) {
        if (target_) {
            target_->Description = text;
        }
    } else if (matrix_) {
        matrix_->Directions = text;
    }
    accept();
}

void FrmDirectionsDetails::btnPrint_Click() {
    // An empty printText makes Print do nothing.
    if (!printText) {
        return;
    }
    try {
        // Prints the box's current text, edits included, without writing them back.
        printText(text_->toPlainText());
    } catch (const std::exception& error) {
        // Shows the error and leaves the dialog open.
        prompt_.messageBox(QString::fromStdString(error.what()), {.icon = MsgBoxIcon::Exclamation});
    }
}

void Show_Directions_Dialog(VrnMain& program, Prompt& prompt, const QString& title,
                            const DirectionsTarget& object, QWidget* parent) {
    // The constructor's Load_Data reads these two fields, so they must be set before the dialog is
    // built.
    program.Dialog_Title = title;
    program.Directions_Object = object;
    FrmDirectionsDetails dialog(program, prompt, parent);
    dialog.exec();
}

}  // namespace vrn
