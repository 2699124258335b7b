/*
 * Edits one interaction between two practices in a modal dialog. The dialog has a row of exclusive
 * value buttons, a colour button shown only for cross interactions, note, description and
 * discussion boxes, and an exceptions list. The value buttons and the colour write to the
 * interaction at once. The three text boxes write on focus-out through writeBack, guarded by one
 * changed_ flag that any change in them sets; done writes the focused box however the dialog
 * closes. Setting the note also updates the tool tip of the interaction's display when it has one.
 */
#include "app/matrixwin/frm_interaction_details.h"

#include "app/common/kept_line_edit.h"
#include "app/common/named_widgets.h"
#include "app/matrixwin/detail_dialog_support.h"
#include "app/matrixwin/kept_text_edit.h"
#include "app/matrixwin/vrn_main.h"
#include "model/vrn_matrix_interaction.h"
#include "model/vrn_practice.h"
#include "platform/prompt.h"
#include "platform/user_text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace vrn {

namespace {

// One value button: the value stored on the interaction, the note it writes, and the button's
// caption.
struct ValueRow {
    const char* value;
    const char* note;
    const char* caption;
};

// The values in the order of their buttons, with the note each one writes.
constexpr std::array<ValueRow, FrmInteractionDetails::kValueCount> kValues{{
    {"+", "Reinforcing Interaction", "+  Reinforcing"},
    {"", "", "None"},
    {"-", "Interfering Interaction", "-  Interfering"},
    {"?", "Question", "?  Question"},
}};

constexpr int kDesignWidth = 520;
// The number of text lines newDescriptionBox sizes the description box for.
constexpr int kDescriptionLines = 4;
// Each practice name shows on at most this many lines, so that both show; the label on at most
// as many as they take together.
constexpr qreal kNameLines = 2;
constexpr qsizetype kInteractionLines = 6;

// A practice that no longer exists shows as an empty name.
QString practiceName(const std::weak_ptr<VRN_Practice>& practice) {
    const auto shown = practice.lock();
    return shown != nullptr ? QString::fromStdString(shown->Name()) : QString();
}

// For example, a second practice "Pump" and a first practice "Tank" give: Interaction:  'Pump'
// --and--  'Tank'.
QString interactionText(const QString& second, const QString& first) {
    return QStringLiteral("Interaction:  '") + second + QStringLiteral("'  --and--  '") + first +
           QStringLiteral("'");
}

// The two practices within the screen; when a name is shortened, the label's tool tip shows both
// whole.
void showInteraction(QLabel& label, const QString& second, const QString& first) {
    const QFontMetricsF metrics(label.font());
    // Each name may take twice the width a user's text may have on the label's screen, since
    // kNameLines is 2.
    const qreal nameWidth = kNameLines * userTextRoom(metrics, label.screen()).width;
    const QString shownSecond = elidedLine(metrics, second, nameWidth);
    const QString shownFirst = elidedLine(metrics, first, nameWidth);
    showFittedText(label, interactionText(shownSecond, shownFirst), kInteractionLines);
    // The tool tip with both whole names is set only when either name was cut.
    if (shownSecond != second || shownFirst != first) {
        label.setToolTip(plainToolTip(interactionText(second, first), label.screen()));
    }
}

}  // namespace

FrmInteractionDetails::FrmInteractionDetails(DetailDialogServices services,
                                             VRN_MatrixInteraction& interaction, QWidget* parent)
    : QDialog(parent), services_(services), interaction_(interaction) {
    setObjectName(QStringLiteral("frmInteractionDetails"));
    setWindowTitle(QStringLiteral("Interaction Details"));
    setModal(true);

    // Practice names are shown as typed, never as markup (showInteraction).
    lblInteraction_ = namedLabel({}, "LblInteraction", this);

    values_ = new QButtonGroup(this);
    auto* valueRow = new QHBoxLayout;
    // Each button's id is its index in kValues, so idClicked hands btnInteraction_Click that
    // index.
    for (int index = 0; index < kValueCount; ++index) {
        auto* button = namedButton(QLatin1String(kValues.at(index).caption),
                                   ("btnInteraction_" + std::to_string(index)).c_str(), this);
        button->setCheckable(true);
        values_->addButton(button, index);
        valueRow->addWidget(button);
        valueButtons_.at(index) = button;
    }
    connect(values_, &QButtonGroup::idClicked, this, &FrmInteractionDetails::btnInteraction_Click);

    lblColor_ = namedLabel(QStringLiteral("Color"), "LBLcolor_choice", this);
    btnColor_ = namedButton({}, "btnmycolor", this);
    btnColor_->setAccessibleName(QStringLiteral("Color"));
    connect(btnColor_, &QPushButton::clicked, this, &FrmInteractionDetails::btnmycolor_Click);
    // A fixed gap between the value buttons and the colour control.
    valueRow->addSpacing(12);
    valueRow->addWidget(lblColor_);
    valueRow->addWidget(btnColor_);

    txtNote_ = new KeptLineEdit(this);
    txtNote_->setObjectName(QStringLiteral("txtNote"));
    txtDescription_ = newDescriptionBox(this, kDescriptionLines);
    txtDiscussion_ = newDiscussionBox(this, true);
    txtNote_->installEventFilter(this);
    txtDescription_->installEventFilter(this);
    txtDiscussion_->installEventFilter(this);
    // One flag for all three boxes. The setKeptText calls in Load_Data also fire textChanged, so
    // Load_Data clears the flag at its end.
    const auto changed = [this] { changed_ = true; };
    connect(txtNote_, &QLineEdit::textChanged, this, changed);
    connect(txtDescription_, &QPlainTextEdit::textChanged, this, changed);
    connect(txtDiscussion_, &QLineEdit::textChanged, this, changed);

    lstExceptions_ = new QListWidget(this);
    lstExceptions_->setObjectName(QStringLiteral("LstExceptions"));
    // Double-clicks land on the list's viewport rather than on the list itself, so the filter
    // watches the viewport.
    lstExceptions_->viewport()->installEventFilter(this);
    // Caps the list at the description box's height, which newDescriptionBox has already fixed.
    lstExceptions_->setMaximumHeight(txtDescription_->height());

    auto* fields = new QGridLayout;
    int row = 0;
    const auto addRow = [this, fields, &row](const char* label, QWidget* box) {
        fields->addWidget(namedLabel(QLatin1String(label), "", this), row, 0, Qt::AlignTop);
        fields->addWidget(box, row++, 1);
    };
    addRow("Note", txtNote_);
    addRow("Description", txtDescription_);
    addRow("Discussion URL", txtDiscussion_);
    addRow("Exceptions", lstExceptions_);

    QPushButton* details = namedButton(QStringLiteral("Details"), "Command1", this);
    QPushButton* remove = namedButton(QStringLiteral("Delete"), "btndeleteRelation", this);
    QPushButton* ok = namedButton(QStringLiteral("OK"), "btnOK", this);
    ok->setDefault(true);
    // Details and Delete only show a "TBD" message.
    const auto notYet = [this] { services_.prompt.messageBox(QStringLiteral("TBD")); };
    connect(details, &QPushButton::clicked, this, notYet);
    connect(remove, &QPushButton::clicked, this, notYet);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(details);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInteraction_);
    layout->addLayout(valueRow);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // The dialog is filled before it is sized, so sizeHint counts the fitted label and whether the
    // colour row is visible.
    Load_Data();
    resize(kDesignWidth, sizeHint().height());
}

QPushButton& FrmInteractionDetails::valueButton(int index) const {
    // at() checks `index` against the number of value buttons.
    return *valueButtons_.at(index);
}

int FrmInteractionDetails::pressedValue() const {
    // Returns -1 when no button is pressed, as after a value that matches none.
    return values_->checkedId();
}

void FrmInteractionDetails::set_buttons(const std::string& Value) {
    // An exclusive group keeps one button pressed; let go of it so an unknown value shows none.
    values_->setExclusive(false);
    for (int index = 0; index < kValueCount; ++index) {
        valueButtons_.at(index)->setChecked(Value == kValues.at(index).value);
    }
    // Exclusive again, so a click presses one button and releases the others; a value matching no
    // button leaves all of them released.
    values_->setExclusive(true);
}

void FrmInteractionDetails::Load_Data() {
    // The match is exact; an empty value presses "None".
    set_buttons(interaction_.Value());
    // The colour belongs to interactions between an existing and a target practice: those are
    // the document's own, whatever the pointer last passed over.
    const bool cross = interaction_.IsCross();
    lblColor_->setVisible(cross);
    btnColor_->setVisible(cross);
    if (cross) {
        // A colour of 0 shows the program's default colour.
        showButtonColor(*btnColor_, colorOrDefault(services_.program, interaction_.color));
    }
    showInteraction(*lblInteraction_, practiceName(interaction_.practice2),
                    practiceName(interaction_.Practice1));
    txtNote_->setKeptText(interaction_.Note());
    txtDescription_->setKeptText(interaction_.Description());
    txtDiscussion_->setKeptText(interaction_.Discussion());
    // Filling the boxes set changed_; this clears it, since nothing typed is pending yet.
    changed_ = false;
}

void FrmInteractionDetails::setNote(const std::string& note) {
    interaction_.setNote(note);
    // The display is optional; without one, only the model changes.
    if (interaction_.Display != nullptr) {
        interaction_.Display->setToolTipText(note);
    }
}

void FrmInteractionDetails::btnInteraction_Click(int index) {
    if (index < 0 || index >= kValueCount) {
        return;
    }
    // The button's note replaces the interaction's note and the box's text. For example, "-"
    // writes "Interfering Interaction".
    setNote(kValues.at(index).note);
    interaction_.setValue(kValues.at(index).value);
    txtNote_->setKeptText(interaction_.Note());
    // The note box now shows what the interaction holds.
    changed_ = false;
}

void FrmInteractionDetails::btnmycolor_Click() {
    // Starts from the colour kept on the button. A cancelled dialog returns that same colour, and
    // it is written back unchanged.
    const qint32 color = chooseNewColor(services_.prompt, buttonColor(*btnColor_));
    showButtonColor(*btnColor_, color);
    interaction_.color = color;
    if (interaction_.Display != nullptr) {
        // The display's background follows at once.
        interaction_.Display->setBackColor(color);
    }
}

void FrmInteractionDetails::writeBack(QObject* control) {
    // Nothing has been typed since the last write.
    if (!changed_) {
        return;
    }
    if (control == txtNote_) {
        setNote(txtNote_->keptText());
    } else if (control == txtDescription_) {
        interaction_.setDescription(txtDescription_->keptText());
    } else if (control == txtDiscussion_) {
        interaction_.setDiscussion(txtDiscussion_->keptText());
    } else {
        // Focus-out of any other watched object leaves changed_ set.
        return;
    }
    changed_ = false;
}

bool FrmInteractionDetails::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        writeBack(watched);
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // A double-click on the discussion box opens its text as a link and still passes the event
        // on.
        if (watched == txtDiscussion_) {
            openDiscussion(services_, txtDiscussion_->text());
        } else if (watched == lstExceptions_->viewport()) {
            // The wait cursor shows around the message, and the double-click is consumed.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            services_.prompt.messageBox(QStringLiteral(
                "This operation is Unsupported in the standalone version of the VRN software"));
            QApplication::restoreOverrideCursor();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmInteractionDetails::done(int result) {
    // Whatever closes the dialog, the box being typed in keeps its text.
    writeBack(focusWidget());
    QDialog::done(result);
}

}  // namespace vrn
