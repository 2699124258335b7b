/*
 * Walks through a practice group's practices one at a time. For a practice with an option group,
 * the first option supplies the question and its colour, and each later option becomes an answer
 * cell in a four-column grid. Clicking an answer copies that option's name, description and colour
 * into the practice, then moves to the next practice. Clicking the question only moves on. The
 * scroll bar steps back or forward by one, and stepping wraps past either end. Answer cells are
 * created on demand and reused, being hidden between practices.
 */
#include "app/matrixwin/frm_oval_dialogue.h"

#include "app/matrixwin/picture_file.h"
#include "model/vrn_option.h"
#include "model/vrn_optiongroup.h"
#include "model/vrn_practice.h"
#include "model/vrn_practice_group.h"
#include "platform/cell_button.h"
#include "platform/ole_color.h"

#include <QGridLayout>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace vrn {

namespace {

constexpr int kAnswerColumns = 4;
constexpr int kQuestionHeight = 72;
constexpr int kAnswerWidth = 150;
constexpr int kAnswerHeight = 56;
constexpr double kQuestionFontSize = 11.0;
constexpr double kAnswerFontSize = 9.0;
// Colours keep red in the lowest byte, so kRed is 0x0000FF and kBlue is 0xFF0000.
constexpr qint32 kRed = 0x0000FF;
constexpr qint32 kBlue = 0xFF0000;
constexpr qint32 kWhite = 0xFFFFFF;

CellButton* makeCell(const QString& name, double fontSize, QWidget* parent) {
    auto* cell = new CellButton(parent);
    cell->setObjectName(name);
    cell->setFontSize(fontSize);
    // Keys do nothing on these buttons: only the pointer answers.
    cell->setFocusPolicy(Qt::NoFocus);
    // The dialog is as wide as its row of answers, whatever the length of a name: a cell wraps
    // its text, shortens what does not fit, and shows that whole in its tool tip.
    cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return cell;
}

}  // namespace

FrmOvalDialogue::FrmOvalDialogue(DetailDialogServices services, QWidget* parent)
    : QDialog(parent), services_(services) {
    setObjectName(QStringLiteral("frmOvalDialogue"));
    setWindowTitle(QStringLiteral("Practice Questions"));
    setModal(true);

    btnQuestion_ = makeCell(QStringLiteral("BtnQuestion"), kQuestionFontSize, this);
    btnQuestion_->setFontBold(true);
    btnQuestion_->setMinimumSize(kAnswerColumns * kAnswerWidth, kQuestionHeight);
    // The question cell moves on without choosing anything.
    connect(btnQuestion_, &CellButton::clicked, this, [this] { Dialogue_Proceed(1); });

    answerGrid_ = new QGridLayout;
    // kAnswerButtons cells exist from the start; answerButton adds more if an option group is
    // longer.
    for (std::size_t index = 0; index < kAnswerButtons; ++index) {
        answerButton(index);
    }

    hScroll_ = new QScrollBar(Qt::Horizontal, this);
    hScroll_->setObjectName(QStringLiteral("HScroll1"));
    // A page step of 1 makes every click on the bar's track one practice.
    hScroll_->setPageStep(1);
    connect(hScroll_, &QScrollBar::valueChanged, this, &FrmOvalDialogue::HScroll1_Change);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(btnQuestion_);
    layout->addLayout(answerGrid_);
    layout->addStretch();
    layout->addWidget(hScroll_);

    Load_Logo_Picture(QStringLiteral("Logo_On_Form.bmp"));
}

// Cell n answers option n + 2, because option 1 is the question: index 0 is option 2 at row 0,
// column 0, and index 5 is option 7 at row 1, column 1.
CellButton& FrmOvalDialogue::answerButton(std::size_t index) {
    while (answers_.size() <= index) {
        const std::size_t next = answers_.size();
        auto* cell = makeCell(QStringLiteral("BTNanswer_%1").arg(next), kAnswerFontSize, this);
        cell->setMinimumSize(kAnswerWidth, kAnswerHeight);
        cell->hide();
        const int option = static_cast<int>(next) + 2;
        connect(cell, &CellButton::clicked, this, [this, option] {
            choose_option(option);
            Dialogue_Proceed(1);
        });
        answerGrid_->addWidget(cell, static_cast<int>(next) / kAnswerColumns,
                               static_cast<int>(next) % kAnswerColumns);
        answers_.push_back(cell);
    }
    return *answers_[index];
}

void FrmOvalDialogue::Load_Logo_Picture(const QString& file) {
    // The picture is decoration: without it the form keeps its plain background.
    const QPixmap logo = QPixmap::fromImage(readPictureFile(file));
    if (logo.isNull()) {
        return;
    }
    QPalette shown = palette();
    shown.setBrush(QPalette::Window, logo);
    setPalette(shown);
    setAutoFillBackground(true);
}

// The range is set with signals blocked so HScroll1_Change does not step. An empty group keeps the
// range 1..1, shows nothing and leaves position_ at 0.
void FrmOvalDialogue::Load_Data(const std::shared_ptr<VRN_PracticeGroup>& group) {
    group_ = group;
    const int count = group_ != nullptr ? group_->PracticeParts.Count() : 0;
    {
        const QSignalBlocker quiet(hScroll_);
        hScroll_->setMinimum(1);
        hScroll_->setMaximum(std::max(count, 1));
    }
    position_ = 0;
    if (count > 0) {
        Show_Practice_Question(1);
    }
}

// The position counts from 1. Every cell is hidden first, so a practice with fewer options shows
// none left over from the one before.
void FrmOvalDialogue::Show_Practice_Question(int position) {
    for (CellButton* cell : answers_) {
        cell->hide();
    }
    position_ = position;
    {
        const QSignalBlocker quiet(hScroll_);
        // Blocking the bar's signals here keeps HScroll1_Change from stepping again while the bar
        // follows the shown practice.
        hScroll_->setValue(position);
    }
    practice_ = group_->PracticeParts.Item(position);
    const std::string practiceName = practice_->Name();
    const auto& options = practice_->OptionGroup;
    if (options == nullptr) {
        // Nothing to ask here: the question of the practice before must not stand for this one.
        btnQuestion_->setText(
            QStringLiteral("No question for '%1'").arg(QString::fromStdString(practiceName)));
        btnQuestion_->setBackColor(kOleButtonFace);
        return;
    }
    int index = 0;
    // The first option is the question. Options 2 and up fill cells 0 and up.
    for (const auto& option : options->Options) {
        ++index;
        if (index == 1) {
            btnQuestion_->setText(QString::fromStdString(options->Prompt));
            btnQuestion_->setBackColor(option->color != 0 ? option->color : kRed);
            continue;
        }
        CellButton& cell = answerButton(static_cast<std::size_t>(index - 2));
        cell.setText(QString::fromStdString(option->Name()));
        // choose_option gives the practice its chosen option's name, so a matching name marks the
        // answer in force.
        if (option->Name() == practiceName) {
            // The answer in force.
            cell.setBackColor(kBlue);
        } else {
            cell.setBackColor(option->color != 0 ? option->color : kWhite);
        }
        cell.show();
    }
}

// The option number counts from 1 into Options. A number outside 1..Count, or a practice without
// options, changes nothing.
void FrmOvalDialogue::choose_option(int option) {
    if (practice_ == nullptr || practice_->OptionGroup == nullptr) {
        return;
    }
    const auto& options = practice_->OptionGroup->Options;
    if (option < 1 || option > options.Count()) {
        return;
    }
    const VRN_Option& chosen = *options.Item(option);
    practice_->setDescription(chosen.Description());
    practice_->setName(chosen.Name());
    practice_->color = chosen.color;
}

// With a count of 3, forward from 3 goes to 1 and back from 1 goes to 3. Back from position 0,
// right after Load_Data, also goes to 3.
void FrmOvalDialogue::Dialogue_Proceed(int direction) {
    const int count = group_ != nullptr ? group_->PracticeParts.Count() : 0;
    if (count == 0) {
        return;
    }
    int next = position_;
    if (direction < 1) {
        next = next <= 1 ? count : next - 1;
    } else {
        next = next >= count ? 1 : next + 1;
    }
    // The group may have lost practices since the last step.
    next = std::min(next, count);
    Show_Practice_Question(next);
}

// Only the user's moves reach here, and each one steps a single practice: from position 2,
// dragging the bar to 4 shows practice 3, and the bar is set back to 3.
void FrmOvalDialogue::HScroll1_Change(int value) {
    if (value > position_) {
        Dialogue_Proceed(1);
    } else if (value < position_) {
        Dialogue_Proceed(-1);
    }
}

}  // namespace vrn
