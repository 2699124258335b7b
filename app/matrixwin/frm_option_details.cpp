/*
 * Edits one VRN_Option in a modal dialog, writing straight into the option as the user goes. Each
 * text box writes its field back when it loses focus, through the event filter. OK also writes the
 * box that still has the focus. The colour is written the moment it is chosen. Cancel puts back
 * the name, description and discussion saved by Load_Data, but not the colour. closed_ stops any
 * write-back once either button has closed the dialog.
 */
#include "app/matrixwin/frm_option_details.h"

#include "app/common/kept_line_edit.h"
#include "app/common/named_widgets.h"
#include "app/matrixwin/detail_dialog_support.h"
#include "app/matrixwin/kept_text_edit.h"
#include "model/vrn_option.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vrn {

namespace {

constexpr int kDesignWidth = 460;
constexpr int kDescriptionLines = 5;

}  // namespace

FrmOptionDetails::FrmOptionDetails(DetailDialogServices services, VRN_Option& option,
                                   QWidget* parent)
    : QDialog(parent), services_(services), option_(option) {
    setObjectName(QStringLiteral("frmOptionDetails"));
    setWindowTitle(QStringLiteral("Option Details"));
    setModal(true);

    txtName_ = new KeptLineEdit(this);
    txtName_->setObjectName(QStringLiteral("TxtPracticeName"));
    txtDescription_ = newDescriptionBox(this, kDescriptionLines);
    txtDiscussion_ = newDiscussionBox(this, true);
    // The dialog filters its own boxes so that eventFilter sees their focus-out events and the
    // discussion box's double click.
    for (QWidget* box : {static_cast<QWidget*>(txtName_), static_cast<QWidget*>(txtDescription_),
                         static_cast<QWidget*>(txtDiscussion_)}) {
        box->installEventFilter(this);
    }
    const auto changed = [this] { changed_ = true; };
    connect(txtName_, &QLineEdit::textChanged, this, changed);
    connect(txtDescription_, &QPlainTextEdit::textChanged, this, changed);
    connect(txtDiscussion_, &QLineEdit::textChanged, this, changed);

    btnColor_ = namedButton({}, "btnmycolor", this);
    btnColor_->setAccessibleName(QStringLiteral("Color"));
    connect(btnColor_, &QPushButton::clicked, this, &FrmOptionDetails::btnmycolor_Click);

    auto* fields = new QGridLayout;
    fields->addWidget(namedLabel(QStringLiteral("Option Title"), "", this), 0, 0);
    fields->addWidget(txtName_, 0, 1);
    fields->addWidget(namedLabel(QStringLiteral("Description"), "", this), 1, 0, Qt::AlignTop);
    fields->addWidget(txtDescription_, 1, 1);
    fields->addWidget(namedLabel(QStringLiteral("Discussion URL"), "", this), 2, 0);
    fields->addWidget(txtDiscussion_, 2, 1);
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(btnColor_);
    colorRow->addStretch();
    fields->addWidget(namedLabel(QStringLiteral("Color"), "LBLcolor_choice", this), 3, 0);
    fields->addLayout(colorRow, 3, 1);

    QPushButton* ok = namedButton(QStringLiteral("OK"), "btnOK", this);
    QPushButton* cancel = namedButton(QStringLiteral("Cancel"), "btnCancel", this);
    ok->setDefault(true);
    // The box being typed in may not lose its focus before the dialog closes, so it is written
    // here. closed_ is set afterwards so later focus changes write nothing.
    connect(ok, &QPushButton::clicked, this, [this] {
        // The box being typed in keeps its text.
        writeBack(focusWidget());
        closed_ = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &FrmOptionDetails::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    Load_Data();
    // The width is fixed, and the height is whatever the layout asks for.
    resize(kDesignWidth, sizeHint().height());
}

// The saved texts are what reject puts back.
void FrmOptionDetails::Load_Data() {
    savedName_ = option_.Name();
    savedDescription_ = option_.Description();
    savedDiscussion_ = option_.Discussion;
    txtName_->setKeptText(savedName_);
    txtDescription_->setKeptText(savedDescription_);
    txtDiscussion_->setKeptText(savedDiscussion_);
    showButtonColor(*btnColor_, colorOrDefault(services_.program, option_.color));
    // Filling the boxes counts as a change.
    changed_ = true;
}

// Only the three text boxes map to fields; any other object is ignored. Because Load_Data sets
// changed_, a box writes back on every focus-out until the dialog closes, edited or not.
void FrmOptionDetails::writeBack(QObject* control) {
    if (!changed_ || closed_) {
        return;
    }
    if (control == txtName_) {
        option_.setName(txtName_->keptText());
    } else if (control == txtDescription_) {
        option_.setDescription(txtDescription_->keptText());
    } else if (control == txtDiscussion_) {
        option_.Discussion = txtDiscussion_->keptText();
    }
}

bool FrmOptionDetails::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        writeBack(watched);
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == txtDiscussion_) {
        openDiscussion(services_, txtDiscussion_->text());
    }
    // The event is passed on and never swallowed, so the boxes still handle focus and clicks
    // themselves.
    return QDialog::eventFilter(watched, event);
}

// The colour goes into the option at once. reject does not undo it.
void FrmOptionDetails::btnmycolor_Click() {
    const qint32 color = chooseNewColor(services_.prompt, buttonColor(*btnColor_));
    showButtonColor(*btnColor_, color);
    option_.color = color;
}

// closed_ is set before the base reject, so a box losing focus while the dialog closes cannot
// write its typed text over the restored values.
void FrmOptionDetails::reject() {
    option_.setName(savedName_);
    option_.setDescription(savedDescription_);
    option_.Discussion = savedDiscussion_;
    closed_ = true;
    QDialog::reject();
}

}  // namespace vrn
