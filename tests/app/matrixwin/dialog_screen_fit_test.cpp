/*
 * Gtest cases that open each matrix detail dialog, the guided-questions dialog and the prompt's
 * boxes on texts of several lengths, and check their geometry against the screen. The fixture's
 * fill builds a fresh matrix whose authors, state, practice, prompt and option texts all take one
 * LongName form. everyDialog then lists a factory for each dialog over that matrix, and expectFits
 * compares the shown frame and each reachable control with the screen's free area. fill must run
 * before the openers are called, since they read the fixture's shared pointers. A last case checks
 * that a text cut short shows in full in its tool tip.
 */
#include "app/matrixwin/frm_attribution.h"
#include "app/matrixwin/frm_directions_details.h"
#include "app/matrixwin/frm_interaction_details.h"
#include "app/matrixwin/frm_option_details.h"
#include "app/matrixwin/frm_oval_dialogue.h"
#include "app/matrixwin/frm_practice_details.h"
#include "app/matrixwin/frm_practice_options.h"
#include "model/vrn_matrix.h"
#include "model/vrn_matrix_interaction.h"
#include "model/vrn_option.h"
#include "model/vrn_optiongroup.h"
#include "model/vrn_practice.h"
#include "model/vrn_practice_group.h"
#include "model/vrn_state.h"
#include "platform/cell_button.h"
#include "platform/qt_prompt.h"
#include "tests/app/matrixwin/detail_dialog_testing.h"
#include "tests/app/matrixwin/shown_tool_tip.h"
#include "tests/support/modal_script.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <functional>

// Every dialog that shows a user's text keeps within the screen it opens on, whatever the length
// of that text, and every one of its controls can be reached: names of 1,000 and 50,000
// characters, in words and as one word. The test program runs on a 1280 x 1024 screen (its
// ctest environment); started on another, it measures against that one.

namespace vrn::testing {
namespace {

// One length of user text: a label for the trace, the exact character count, and whether it is
// built of words or as one unbroken word.
struct LongName {
    const char* name;
    qsizetype length;
    bool words;
};

// The form each growing dialog opens with before it is given longer text.
constexpr LongName kShortNames = {"short", 5, true};
constexpr LongName kNames[] = {
    {"1,000 characters", 1000, true},
    {"50,000 characters", 50000, true},
    {"50,000 characters in one word", 50000, false},
};

// Repeats a word after `start` until the length is reached, then cuts to exactly that length; e.g.
// "Authors" in the 5-character form becomes "Autho", and a words form ends wherever " practice" is
// cut.
std::string longName(const char* start, const LongName& form) {
    std::string text = start;
    while (std::ssize(text) < form.length) {
        text += form.words ? " practice" : "Practice";
    }
    text.resize(static_cast<std::size_t>(form.length));
    return text;
}

// The controls a user reaches in a dialog: its buttons, boxes, lists, labels and scroll bars.
bool reached(const QWidget& control) {
    // A scroll bar counts only when its parent is the dialog window itself; any scroll area is
    // checked whole.
    return qobject_cast<const QAbstractButton*>(&control) != nullptr ||
           qobject_cast<const QLineEdit*>(&control) != nullptr ||
           qobject_cast<const QComboBox*>(&control) != nullptr ||
           qobject_cast<const QLabel*>(&control) != nullptr ||
           (qobject_cast<const QAbstractScrollArea*>(&control) != nullptr) ||
           (qobject_cast<const QScrollBar*>(&control) != nullptr &&
            control.parentWidget() == control.window());
}

// The dialog, shown, lies within its screen's free area, and so does every control of it.
void expectFits(QWidget& dialog) {
    ASSERT_TRUE(dialog.isVisible());
    // Lets pending layout and move events run, so the frame measured is the one on screen.
    QApplication::processEvents();
    const QRect available = dialog.screen()->availableGeometry();
    // Width and height are checked apart from containment, so a failure shows whether the dialog
    // is too big or only placed off the area.
    EXPECT_LE(dialog.frameGeometry().width(), available.width());
    EXPECT_LE(dialog.frameGeometry().height(), available.height());
    EXPECT_TRUE(available.contains(dialog.frameGeometry()))
        << "dialog at " << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y() << " "
        << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height();
    // Each visible reachable control, mapped into dialog coordinates, must lie inside the dialog's
    // rect; hidden controls and plain containers are skipped.
    for (const QWidget* control : dialog.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&dialog) || !reached(*control)) {
            continue;
        }
        const QRect at(control->mapTo(&dialog, QPoint(0, 0)), control->size());
        EXPECT_TRUE(dialog.rect().contains(at))
            << control->metaObject()->className() << " " << control->objectName().toStdString()
            << " at " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
    }
}

// The tool tip `widget` shows where the pointer rests on it.
QString toolTipOf(QWidget& widget) {
    // Hides any earlier tip first, so isVisible below reflects only a tip this help event raised.
    QToolTip::hideText();
    const QPoint at = widget.rect().center();
    // A ToolTip help event at the widget's centre, with the matching global position, asks the
    // widget for its tip.
    QHelpEvent help(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &help);
    // An empty string stands for no tip shown.
    return QToolTip::isVisible() ? shownToolTip(QToolTip::text()) : QString();
}

class DialogScreenFitTest : public DetailDialogTest {
protected:
    // A matrix whose practices, state and option texts are `form` long.
    void fill(const LongName& form) {
        // A new matrix on each call, so no text from an earlier form remains.
        document_ = std::make_shared<VRN_Matrix>();
        document_->CreateNew({}, nullptr, true);
        document_->CreateInit(1);
        document_->Authors = longName("Authors", form);
        state_ = document_->Existing();
        state_->Name = longName("State", form);
        group_ = state_->PGroups.Item(1);
        for (const auto& practice : group_->PracticeParts) {
            practice->setName(longName("Practice", form));
        }
        // The first practice gets an option group with three options: the first takes the
        // practice's own name, the other two long names.
        withOptions_ = group_->PracticeParts.Item(1);
        auto options = std::make_shared<VRN_Optiongroup>();
        options->Create("Choices", withOptions_, nullptr);
        options->Prompt = longName("Which", form);
        for (const char* start : {"", "Other", "Third"}) {
            auto option = std::make_shared<VRN_Option>();
            option->Create(*start != '\0' ? longName(start, form) : withOptions_->Name(), options,
                           nullptr);
        }
        // Dialogs built from program_ read this matrix.
        program_.Current_Matrix = document_;
    }

    struct Opener {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> open;
    };
    // Each opener reads the fixture's pointers when it runs, not when it is listed, so it sees the
    // matrix of the latest fill.
    std::vector<Opener> everyDialog() {
        return {
            {"guided questions", [this] { return guidedQuestions(1); }},
            {"guided questions without options", [this] { return guidedQuestions(2); }},
            {"interaction",
             [this] {
                 return std::make_unique<FrmInteractionDetails>(services(),
                                                                *state_->Interactions.Item(1));
             }},
            {"practice",
             [this] { return std::make_unique<FrmPracticeDetails>(services(), *withOptions_); }},
            {"option",
             [this] {
                 return std::make_unique<FrmOptionDetails>(
                     services(), *withOptions_->OptionGroup->Options.Item(2));
             }},
            {"practice options",
             [this] {
                 return std::make_unique<FrmPracticeOptions>(services(), *withOptions_,
                                                             FrmPracticeOptions::PracticeSetter());
             }},
            {"attribution",
             [this] {
                 auto dialog = std::make_unique<frmAttribution>(program_);
                 dialog->Load_Data(*document_);
                 return dialog;
             }},
            {"state description",
             [this] {
                 // Set before construction, since the directions dialog is given program_ itself.
                 program_.Dialog_Title = QStringLiteral("Description");
                 program_.Directions_Object = state_;
                 return std::make_unique<FrmDirectionsDetails>(program_, prompt_);
             }},
        };
    }

    // Steps forward one question at a time until the dialog stands at `position`, which must be
    // one it reaches.
    std::unique_ptr<FrmOvalDialogue> guidedQuestions(int position) {
        auto dialog = std::make_unique<FrmOvalDialogue>(services());
        dialog->Load_Data(group_);
        while (dialog->position() != position) {
            dialog->Dialogue_Proceed(1);
        }
        return dialog;
    }

    std::shared_ptr<VRN_Matrix> document_;
    std::shared_ptr<VRN_State> state_;
    std::shared_ptr<VRN_PracticeGroup> group_;
    std::shared_ptr<VRN_Practice> withOptions_;
};

// Each long form is filled once; every dialog is then opened fresh on it, shown, and measured once
// its window is exposed.
TEST_F(DialogScreenFitTest, EveryDetailDialogFitsTheScreenWhateverTheLengthOfItsNames) {
    for (const LongName& form : kNames) {
        fill(form);
        for (const Opener& opener : everyDialog()) {
            SCOPED_TRACE(std::string(opener.name) + ", " + form.name);
            const auto dialog = opener.open();
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
            expectFits(*dialog);
        }
    }
}

// A dialog whose content changes while it is open stays within the screen whatever it is given:
// it widens from where it stands, and must not push its buttons past the screen's edge. Each
// opens with short texts and is then given texts of 150, 1,000 and 50,000 characters.
TEST_F(DialogScreenFitTest, ADialogWhoseContentGrowsWhileOpenStaysWithinTheScreen) {
    // Texts given after opening; 150 characters joins the long forms used elsewhere.
    constexpr LongName kGiven[] = {
        {"150 characters", 150, true},
        {"1,000 characters", 1000, true},
        {"50,000 characters", 50000, true},
        {"50,000 characters in one word", 50000, false},
    };
    struct Change {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> open;
        std::function<void(QDialog&, const std::string&)> give;
    };
    const Change changes[] = {
        {"practice options, an option added",
         [this] {
             return std::make_unique<FrmPracticeOptions>(services(), *withOptions_,
                                                         FrmPracticeOptions::PracticeSetter());
         },
         [](QDialog& dialog, const std::string& name) {
             // The add button's option editing is replaced by naming the new option; the reference
             // to `name` stays valid because the click runs within this call.
             auto& options = dynamic_cast<FrmPracticeOptions&>(dialog);
             options.editOption = [&name](VRN_Option& option) { option.setName(name); };
             click(dialog, "btnAddOption");
         }},
        {"practice, renamed by its options",
         [this] { return std::make_unique<FrmPracticeDetails>(services(), *withOptions_); },
         [](QDialog& dialog, const std::string& name) {
             // The same long text is passed for each of the three text arguments.
             dynamic_cast<FrmPracticeDetails&>(dialog).set_practice(name, name, name, 0);
         }},
        {"guided questions, stepped round to new ones", [this] { return guidedQuestions(1); },
         [this](QDialog& dialog, const std::string& name) {
             // Changes the model under the open dialog, then steps it once per practice of the
             // group, so it comes round to questions showing the new texts.
             withOptions_->OptionGroup->Prompt = name;
             for (const auto& option : withOptions_->OptionGroup->Options) {
                 option->setName(name);
             }
             for (int step = 0; step < group_->PracticeParts.Count(); ++step) {
                 dynamic_cast<FrmOvalDialogue&>(dialog).Dialogue_Proceed(1);
             }
         }},
    };
    for (const LongName& form : kGiven) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.name) + ", " + form.name);
            // Each case refills with short names, so the first expectFits checks the dialog before
            // it grows and the second after.
            fill(kShortNames);
            const auto dialog = change.open();
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
            expectFits(*dialog);
            change.give(*dialog, longName("Given", form));
            expectFits(*dialog);
        }
    }
}

// Each long practice name goes into a message box and an input box; the step queued with then
// before each call is given the modal dialog, measures it and rejects it, so the call returns.
TEST_F(DialogScreenFitTest, TheQuestionsAndMessagesOfThePromptFitTheScreen) {
    for (const LongName& form : kNames) {
        SCOPED_TRACE(form.name);
        const QString name = QString::fromStdString(longName("Practice", form));
        QtPrompt prompt(QStringLiteral("Vrn"));
        ModalScript dialogs;
        const auto fitsThenCloses = [](QDialog& dialog) {
            expectFits(dialog);
            dialog.reject();
        };
        dialogs.then("", fitsThenCloses);
        prompt.messageBox(QStringLiteral("The file '%1' is open in another window.").arg(name));
        dialogs.then("", fitsThenCloses);
        prompt.inputBox(QStringLiteral("Please Enter The New Name for '%1'").arg(name),
                        QStringLiteral("New Name"), name);
    }
}

TEST_F(DialogScreenFitTest, AShortenedTextShowsWholeInItsToolTip) {
    // The 1,000-character form, long enough that the question is shown cut short.
    const LongName& form = kNames[0];
    fill(form);
    const auto guided = guidedQuestions(1);
    guided->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(guided.get()));
    EXPECT_EQ(toolTipOf(guided->question()), QString::fromStdString(longName("Which", form)));
    // A text that shows whole has no tool tip.
    group_->PracticeParts.Item(1)->OptionGroup->Prompt = "Which?";
    const auto shortOne = guidedQuestions(1);
    shortOne->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shortOne.get()));
    EXPECT_TRUE(toolTipOf(shortOne->question()).isEmpty());

    // Never shown: the label's tip is read straight from its toolTip property, not through a help
    // event.
    FrmInteractionDetails interaction(services(), *state_->Interactions.Item(1));
    // Both names, as far as a tool tip holds.
    const QString tip = shownToolTip(child<QLabel>(interaction, "LblInteraction").toolTip());
    // Only the start and the separator between the two quoted names are checked, not the whole of
    // either.
    EXPECT_TRUE(tip.startsWith(QStringLiteral("Interaction:  'Practice practice")));
    EXPECT_TRUE(tip.contains(QStringLiteral("'  --and--  'Practice practice")));
}

}  // namespace
}  // namespace vrn::testing
