/*
 * Modal dialog over a practice's option group: the question, a drop-down of option names, and the
 * selected option's description, discussion link and colour. Load_Data rebuilds the drop-down from
 * the group, creating a group and first option from the practice when there is none.
 * cmbPracticeName_Click then turns the selection into the 1-based position_ that Edit, Delete and
 * the shown texts use. Add, Edit and Delete change the group and reload. The question is written
 * back on focus-out and on every way out through done, and OK hands the selected option's name,
 * texts and colour to the set_practice_ callback when a name is selected.
 */
#include "app/matrixwin/frm_practice_options.h"

#include "app/common/kept_line_edit.h"
#include "app/common/named_widgets.h"
#include "app/common/screen_keeper.h"
#include "app/matrixwin/detail_dialog_support.h"
#include "app/matrixwin/frm_option_details.h"
#include "app/matrixwin/kept_text_edit.h"
#include "app/matrixwin/vrn_main.h"
#include "model/file/record_value_text.h"
#include "model/vrn_option.h"
#include "model/vrn_optiongroup.h"
#include "model/vrn_practice.h"
#include "platform/prompt.h"
#include "platform/user_text.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace vrn {

namespace {

// Starting width, the floor of widestList, and the screen width assumed when the dialog has no
// screen.
constexpr int kDesignWidth = 500;
// Room beside a name in the drop-down list: the item's padding and a scroll bar.
constexpr int kListMarginPixels = 40;
// Room for the window's frame on each side.
constexpr int kWindowFramePixels = 16;
constexpr int kDescriptionLines = 4;
// A freshly added option carries this name into its editor; an option still called this when the
// editor returns is dropped.
const std::string kNewOptionName = "New Option";
// Appended to the practice name to name a new group: a practice "Audit" gets a group
// "Audit_OptionGroup".
const std::string kGroupSuffix = "_OptionGroup";

// An option matches the practice when name, description and discussion are equal; colour is not
// compared.
bool equalsPractice(const VRN_Option& option, const VRN_Practice& practice) {
    return option.Name() == practice.Name() && option.Description() == practice.Description() &&
           option.Discussion == practice.Discussion;
}

int availableWidth(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    return screen != nullptr ? screen->availableGeometry().width() : kDesignWidth;
}

// The widest the option list may make its drop-down list: a name longer than this shows whole in
// the tool tip.
int widestList(const QWidget& box) {
    // Example: a screen 1920 pixels wide gives 1280; one 600 wide gives the 500 floor.
    return std::max(kDesignWidth, availableWidth(box) * 2 / 3);
}

// The widest the box may make the dialog: what the screen leaves beside the box's label and
// buttons.
int widestBox(const QWidget& dialog, const QComboBox& box) {
    // Example: a dialog at least 400 wide around a box at least 100 wide leaves 300 beside it, so
    // on a 1920-pixel screen the box may grow to 1920 - 300 - 32 = 1588, never below its own
    // minimum.
    const int beside = dialog.minimumSizeHint().width() - box.minimumSizeHint().width();
    return std::max(box.minimumSizeHint().width(),
                    availableWidth(dialog) - beside - 2 * kWindowFramePixels);
}

// Every name shows whole: the box and its drop-down list are as wide as the longest (up to
// widestBox and widestList), and each entry carries its name as tool tip.
void showWholeNames(QComboBox& box) {
    int widest = 0;
    const QFontMetrics metrics(box.view()->font());
    for (int index = 0; index < box.count(); ++index) {
        const QString name = box.itemText(index);
        box.setItemData(index, plainToolTip(name), Qt::ToolTipRole);
        widest = std::max(widest, metrics.horizontalAdvance(name));
    }
    // Example: a widest name of 300 pixels and a one-pixel frame ask for 300 + 2 + 40 = 342,
    // unless widestList is smaller.
    const int frame = 2 * box.view()->frameWidth() + kListMarginPixels;
    box.view()->setMinimumWidth(std::min(widest + frame, widestList(box)));
    // The dialog widens as far as its box needs, also for a name added while it is open.
    box.setMinimumWidth(std::min(box.sizeHint().width(), box.maximumWidth()));
    box.setToolTip(plainToolTip(box.currentText()));
}

}  // namespace

FrmPracticeOptions::FrmPracticeOptions(DetailDialogServices services, VRN_Practice& practice,
                                       PracticeSetter set_practice, QWidget* parent)
    : QDialog(parent),
      services_(services),
      practice_(practice),
      set_practice_(std::move(set_practice)) {
    setObjectName(QStringLiteral("frmPracticeOptions"));
    setWindowTitle(QStringLiteral("Practice Options"));
    setModal(true);

    txtPrompt_ = new KeptLineEdit(this);
    txtPrompt_->setObjectName(QStringLiteral("TxtPrompt"));
    txtPrompt_->installEventFilter(this);
    connect(txtPrompt_, &QLineEdit::textChanged, this, [this] { promptChanged_ = true; });
    cmbPracticeName_ = new QComboBox(this);
    cmbPracticeName_->setObjectName(QStringLiteral("cmbPracticeName"));
    cmbPracticeName_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The tool tip follows the current text however it changes, also when Load_Data sets the
    // index.
    connect(cmbPracticeName_, &QComboBox::currentTextChanged, cmbPracticeName_,
            [box = cmbPracticeName_](const QString& name) { box->setToolTip(plainToolTip(name)); });
    // activated fires only on the user's choice, so Load_Data calls cmbPracticeName_Click itself
    // for the changes it makes.
    connect(cmbPracticeName_, &QComboBox::activated, this,
            &FrmPracticeOptions::cmbPracticeName_Click);
    txtDescription_ = newDescriptionBox(this, kDescriptionLines);
    txtDiscussion_ = newDiscussionBox(this, false);

    QPushButton* add = namedButton(QStringLiteral("Add Option"), "btnAddOption", this);
    btnDetails_ = namedButton(QStringLiteral("Edit"), "btnDetails", this);
    btnDelete_ = namedButton(QStringLiteral("Delete Option"), "btndelete", this);
    QPushButton* ok = namedButton(QStringLiteral("OK"), "btnOK", this);
    QPushButton* cancel = namedButton(QStringLiteral("Cancel"), "btnCancel", this);
    ok->setDefault(true);
    connect(add, &QPushButton::clicked, this, &FrmPracticeOptions::btnAddOption_Click);
    connect(btnDetails_, &QPushButton::clicked, this, &FrmPracticeOptions::btnDetails_Click);
    connect(btnDelete_, &QPushButton::clicked, this, &FrmPracticeOptions::btndelete_Click);
    connect(ok, &QPushButton::clicked, this, &FrmPracticeOptions::btnOK_Click);
    connect(cancel, &QPushButton::clicked, this, &FrmPracticeOptions::reject);

    auto* fields = new QGridLayout;
    fields->addWidget(namedLabel(QStringLiteral("Question"), "", this), 0, 0);
    fields->addWidget(txtPrompt_, 0, 1, 1, 2);
    fields->addWidget(namedLabel(QStringLiteral("Options"), "Label1", this), 1, 0);
    fields->addWidget(cmbPracticeName_, 1, 1);
    auto* optionButtons = new QHBoxLayout;
    optionButtons->addWidget(add);
    optionButtons->addWidget(btnDetails_);
    optionButtons->addWidget(btnDelete_);
    fields->addLayout(optionButtons, 1, 2);
    fields->addWidget(namedLabel(QStringLiteral("Description"), "", this), 2, 0, Qt::AlignTop);
    fields->addWidget(txtDescription_, 2, 1, 1, 2);
    fields->addWidget(namedLabel(QStringLiteral("Discussion URL"), "", this), 3, 0);
    fields->addWidget(txtDiscussion_, 3, 1, 1, 2);
    fields->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // buildMenus finds the buttons by name, so it must come after they exist. The box's maximum
    // width is taken once the menu bar is in place, so the dialog's minimum width counts
    // everything beside the box.
    buildMenus();
    cmbPracticeName_->setMaximumWidth(widestBox(*this, *cmbPracticeName_));

    // Assigned before Load_Data and before any click that needs it; opens the option editor
    // modally on the given option.
    editOption = [this](VRN_Option& option) {
        FrmOptionDetails details(services_, option, this);
        details.exec();
    };

    Load_Data(false, false);
    resize(kDesignWidth, sizeHint().height());
    // A long name added while the dialog is open widens it: its buttons stay on the screen.
    keepWithinScreen(*this);
}

// Each menu item clicks its button, so the menus run the same handlers; the delete item is kept in
// mnuOptionsDelete_ because cmbPracticeName_Click enables and disables it along with the button.
void FrmPracticeOptions::buildMenus() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    const auto item = [this](QMenu* menu, const char* caption, const char* name,
                             QPushButton* button) {
        QAction* action = menu->addAction(QLatin1String(caption));
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, button, &QPushButton::click);
        return action;
    };
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    item(file, "Quit", "munFileCancel", &namedChild<QPushButton>(*this, "btnCancel"));
    file->addSeparator();
    item(file, "Exit", "mnuFileOK", &namedChild<QPushButton>(*this, "btnOK"));
    QMenu* options = bar->addMenu(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("MnuOptions"));
    item(options, "Add Option to list", "mnuOptionsAdd",
         &namedChild<QPushButton>(*this, "btnAddOption"));
    item(options, "Edit Option", "MnuOptionsEdit", btnDetails_);
    options->addSeparator();
    mnuOptionsDelete_ = item(options, "Delete Option", "mnuOptionsDelete", btnDelete_);
    layout()->setMenuBar(bar);
}

// Used when the practice's texts match no option: the new option is created under group with the
// practice's InForm.
std::shared_ptr<VRN_Option> FrmPracticeOptions::newOption(
    const std::string& name, const std::shared_ptr<VRN_Optiongroup>& group) {
    auto option = std::make_shared<VRN_Option>();
    option->Create(name, group, practice_.InForm);
    return option;
}

// Builds a group named after the practice and a first option with the practice's name, description
// and discussion, adds the name to the drop-down and shows the texts. keepEntity, used by
// writePrompt, also hands the practice's entity flag and UID to the option.
void FrmPracticeOptions::createFirstOption(bool keepEntity) {
    const auto practice = practice_.shared_from_this();
    auto group = std::make_shared<VRN_Optiongroup>();
    group->Create(practice_.Name() + kGroupSuffix, practice, practice_.InForm);
    auto option = std::make_shared<VRN_Option>();
    if (keepEntity) {
        option->Create(practice_.Name(), group, practice_.InForm, practice_.is_entity,
                       practice_.entity_UID);
        option->entity_UID = practice_.entity_UID;
    } else {
        option->Create(practice_.Name(), group, practice_.InForm);
    }
    option->setDescription(practice_.Description());
    option->Discussion = practice_.Discussion;
    cmbPracticeName_->addItem(QString::fromStdString(option->Name()));
    txtDescription_->setKeptText(option->Description());
    txtDiscussion_->setKeptText(option->Discussion);
}

// afterFirstEdited or keepOptions stops a practice that matches no option from being added as a
// new option; the drop-down is then left with nothing selected until cmbPracticeName_Click picks
// the first entry.
void FrmPracticeOptions::Load_Data(bool afterFirstEdited, bool keepOptions) {
    cmbPracticeName_->clear();
    if (practice_.OptionGroup == nullptr) {
        createFirstOption(false);
        practice_.OptionGroup->Prompt = "What question?";
        txtPrompt_->setKeptText(practice_.OptionGroup->Prompt);
        cmbPracticeName_->setCurrentIndex(0);
    } else {
        const auto group = practice_.OptionGroup;
        txtPrompt_->setKeptText(group->Prompt);
        // matched is 1-based, with 0 for none; a later equal option overrides an earlier one, so
        // with three options where the second and third match, index 2 is selected.
        int matched = 0;
        int position = 0;
        for (const auto& option : group->Options) {
            ++position;
            cmbPracticeName_->addItem(QString::fromStdString(option->Name()));
            if (equalsPractice(*option, practice_)) {
                matched = position;
            }
        }
        if (matched != 0) {
            cmbPracticeName_->setCurrentIndex(matched - 1);
        } else if (!afterFirstEdited && !keepOptions) {
            const auto option = newOption(practice_.Name(), group);
            option->setDescription(practice_.Description());
            option->Discussion = practice_.Discussion;
            cmbPracticeName_->addItem(QString::fromStdString(option->Name()));
            cmbPracticeName_->setCurrentIndex(cmbPracticeName_->count() - 1);
        } else {
            cmbPracticeName_->setCurrentIndex(-1);
        }
    }
    showWholeNames(*cmbPracticeName_);
    // Filling the question counts as a change.
    promptChanged_ = true;
    // Called directly because setCurrentIndex does not emit activated; this keeps the buttons and
    // the shown texts in step with the new selection.
    cmbPracticeName_Click();
}

void FrmPracticeOptions::cmbPracticeName_Click() {
    const auto& group = practice_.OptionGroup;
    // The drop-down and the group are checked separately: if either is empty, position_ is cleared
    // and Edit and Delete are disabled.
    const int count = group != nullptr ? group->Options.Count() : 0;
    if (cmbPracticeName_->count() == 0 || count == 0) {
        position_ = 0;
        btnDetails_->setEnabled(false);
        btnDelete_->setEnabled(false);
        mnuOptionsDelete_->setEnabled(false);
        return;
    }
    if (cmbPracticeName_->currentIndex() < 0) {
        cmbPracticeName_->setCurrentIndex(0);
    }
    // Clamped to the group's size: with three entries in the drop-down but two options, choosing
    // the third gives 2.
    position_ = std::min(cmbPracticeName_->currentIndex() + 1, count);
    // Delete is off only when the single option is selected, because deleting option 1 removes the
    // whole group.
    const bool mayDelete = !(position_ == 1 && count == 1);
    btnDelete_->setEnabled(mayDelete);
    mnuOptionsDelete_->setEnabled(mayDelete);
    const VRN_Option& option = *group->Options.Item(position_);
    txtDescription_->setKeptText(option.Description());
    txtDiscussion_->setKeptText(option.Discussion);
    // Kept for OK, since the dialog has no colour control of its own.
    color_ = option.color;
    btnDetails_->setEnabled(true);
}

// The new option joins the group only when its editor returns a name that is neither empty nor
// kNewOptionName; Current_Option points to it while the editor runs.
void FrmPracticeOptions::btnAddOption_Click() {
    if (practice_.OptionGroup == nullptr) {
        createFirstOption(false);
    }
    auto option = std::make_shared<VRN_Option>();
    option->setName(kNewOptionName);
    services_.program.Current_Option = option;
    editOption(*option);
    const std::string name = option->Name();
    if (name == kNewOptionName || name.empty()) {
        return;
    }
    option->Create(name, practice_.OptionGroup, practice_.InForm);
    Load_Data(false, false);
}

void FrmPracticeOptions::btnDetails_Click() {
    const auto& group = practice_.OptionGroup;
    if (position_ == 0 || group == nullptr || position_ > group->Options.Count()) {
        return;
    }
    // Tells Load_Data whether option 1 was the one edited, so an edit that makes the first option
    // differ from the practice does not add the practice back as a new option.
    const int edited = position_;
    services_.program.Current_Option = group->Options.Item(edited);
    editOption(*services_.program.Current_Option);
    Load_Data(edited == 1, false);
}

void FrmPracticeOptions::btndelete_Click() {
    const auto& group = practice_.OptionGroup;
    if (position_ == 0 || group == nullptr || position_ > group->Options.Count()) {
        return;
    }
    // Option 1 stands for the group: deleting it asks Yes/No/Cancel and, on Yes, removes the
    // option group and closes the dialog; No and Cancel change nothing.
    if (position_ == 1) {
        const MsgBoxResult answer = services_.prompt.messageBox(
            QStringLiteral("Are you sure you want to delete the options altogether and exit this "
                           "form? "),
            {MsgBoxButtons::YesNoCancel}, QStringLiteral("Delete Option Group"));
        if (answer == MsgBoxResult::Yes) {
            practice_.RemoveOptionGroup();
            // The question goes with the group.
            closed_ = true;
            reject();
        }
        return;
    }
    // The name is shortened for the message box; Ok removes the option at position_ and reloads.
    const QString name =
        QString::fromStdString(ShortenedForMessage(group->Options.Item(position_)->Name()));
    const MsgBoxResult answer = services_.prompt.messageBox(
        QStringLiteral("Are you sure you wish to delete option: '") + name + QStringLiteral("'"),
        {MsgBoxButtons::OkCancel}, QStringLiteral("Delete Confirmation"));
    if (answer == MsgBoxResult::Ok) {
        group->Options.Remove(position_);
        Load_Data(false, false);
    }
}

// Writes the question into the group, first creating a group that keeps the practice's entity when
// there is none.
void FrmPracticeOptions::writePrompt() {
    const std::string text = txtPrompt_->keptText();
    // A box that loses the focus as the dialog goes must not make a deleted group again.
    if (closed_ || !promptChanged_ || text.empty()) {
        return;
    }
    if (practice_.OptionGroup == nullptr) {
        createFirstOption(true);
    }
    practice_.OptionGroup->Prompt = text;
}

bool FrmPracticeOptions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtPrompt_ && event->type() == QEvent::FocusOut) {
        writePrompt();
    }
    return QDialog::eventFilter(watched, event);
}

// The description, discussion and colour passed on are those shown for the selected option,
// including anything typed into the boxes.
void FrmPracticeOptions::btnOK_Click() {
    // A practice never takes an empty name: an option without one leaves the practice as it is.
    if (set_practice_ && !cmbPracticeName_->currentText().isEmpty()) {
        set_practice_(cmbPracticeName_->currentText().toStdString(), txtDescription_->keptText(),
                      txtDiscussion_->keptText(), color_);
    }
    accept();
}

void FrmPracticeOptions::done(int result) {
    // Every way out (OK, Cancel, their menu items, Escape, the close button) leaves the question
    // box as a click elsewhere would: a question typed there is kept.
    if (focusWidget() == txtPrompt_) {
        writePrompt();
    }
    closed_ = true;
    QDialog::done(result);
}

}  // namespace vrn
