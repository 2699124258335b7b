/*
 * Keeps a matrix window's selection, hover highlight and status text in step with the main window.
 * Show_Practice_Selection first clears any earlier selection, then paints the chosen cell, stores
 * it in the program's Current_Item, and sets the host's font buttons and add or delete items to
 * match. Clear_Selection restores colours and disables those items. The hover is held weakly in
 * hovered_ and is dropped on mouse move. statusShown_ records the text this window last wrote, so
 * it refreshes or clears only text that is still its own. Do_menus must run setHostMenus before
 * the alternatives list, because that list checks Current_Matrix.
 */
#include "app/matrixwin/frm_matrix.h"

#include "app/matrixwin/note_box.h"
#include "model/vrn_matrix.h"
#include "model/vrn_matrix_interaction.h"
#include "model/vrn_practice.h"
#include "model/vrn_practice_group.h"
#include "model/vrn_state.h"

#include <QAction>

#include <algorithm>

// The selection of a matrix window, the hover highlight, and the main window's menus and toolbar
// that follow the active window and what is selected in it.

namespace vrn {

namespace {

// A cell's own colour, or the practice colour for a cell that has none.
template <class Element>
void restoreColor(const Element& element, std::int32_t practiceColor) {
    // A color of zero counts as none: a cell with color 0 and practice colour P is painted P. An
    // element with no Display is skipped.
    if (element.Display != nullptr) {
        element.Display->setBackColor(element.color != 0 ? element.color : practiceColor);
    }
}

// Whether `element` (any model element, or none) is shown by `window`.
template <class Element>
bool shownBy(const std::shared_ptr<Element>& element, const MatrixWindow* window) {
    // An empty pointer counts as not shown. Otherwise the element's InForm must be this exact
    // window.
    return element != nullptr && element->InForm == window;
}

// The monostate alternative means nothing is selected, so it is never shown by any window.
bool shownBy(const SelectedItem& item, const MatrixWindow* window) {
    return std::visit(
        [window](const auto& element) {
            if constexpr (std::is_same_v<std::decay_t<decltype(element)>, std::monostate>) {
                return false;
            } else {
                return shownBy(element, window);
            }
        },
        item);
}

// The toolbar's font style buttons show the style of the selected practice or group.
void showFontStyle(MatrixHost& host, bool bold, bool italic, bool underline) {
    host.hostToolbarButton(QStringLiteral("Bold")).setChecked(bold);
    host.hostToolbarButton(QStringLiteral("Italic")).setChecked(italic);
    host.hostToolbarButton(QStringLiteral("Underline")).setChecked(underline);
}

// Whether the guided questions of `group` have a question to ask: options made or removed in
// this run count, not only those the file held.
bool asksQuestions(const VRN_PracticeGroup& group) {
    // Null entries are skipped. One practice with an OptionGroup is enough for the answer to be
    // true.
    return std::ranges::any_of(group.PracticeParts, [](const auto& practice) {
        return practice != nullptr && practice->OptionGroup != nullptr;
    });
}

QString boolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace

// A positive cell number picks the cell path; otherwise subject.interaction is looked up. Blank
// elements, unknown cells and interactions with an expired practice all give no text.
std::optional<QString> frmMatrix::statusTextOf(const StatusSubject& subject) const {
    if (subject.cell > 0) {
        const std::optional<CellObject> item = Cell_Object(subject.cell);
        if (!item) {
            return std::nullopt;
        }
        if (const auto* practice = std::get_if<std::shared_ptr<VRN_Practice>>(&*item)) {
            if ((*practice)->is_blank) {
                return std::nullopt;
            }
            // The practice's text ends with its button's value, e.g. "Practice: 'X' True".
            return QStringLiteral("Practice: '%1' %2")
                .arg(QString::fromStdString((*practice)->Name()),
                     boolText(btnGroup(subject.cell).Value()));
        }
        const auto& group = std::get<std::shared_ptr<VRN_PracticeGroup>>(*item);
        if (group->is_blank) {
            return std::nullopt;
        }
        return QStringLiteral("Practice Group: '%1'").arg(QString::fromStdString(group->Name()));
    }
    const auto interaction = Interaction_Object(subject.interaction);
    if (interaction == nullptr || interaction->is_blank) {
        return std::nullopt;
    }
    // Both practices are held weakly. If either has expired, nothing is said.
    const auto first = interaction->Practice1.lock();
    const auto second = interaction->practice2.lock();
    if (first == nullptr || second == nullptr) {
        return std::nullopt;
    }
    // %1 is practice2's name and %2 is Practice1's, so the second practice is named first.
    return QStringLiteral("Interaction between '%1' and '%2'. Value: '%3'")
        .arg(QString::fromStdString(second->Name()), QString::fromStdString(first->Name()),
             QString::fromStdString(interaction->Value()));
}

// The text is computed before the checks. The subject is remembered only when the text is actually
// shown, so refreshStatus can rebuild it later.
void frmMatrix::showStatusOf(const StatusSubject& subject) {
    MatrixHost* host = program_.Main_Window;
    const std::optional<QString> text = statusTextOf(subject);
    // A window behind another one (the pointer passing over it) says nothing.
    if (host == nullptr || !text || !inFront()) {
        return;
    }
    statusSubject_ = subject;
    statusShown_ = *text;
    host->SetStatusText(*text);
}

// This runs only while the bar still holds the exact text this window wrote. If the subject has
// since become blank, value_or gives an empty string; that clears the bar and leaves statusShown_
// empty, so later refreshes stop.
void frmMatrix::refreshStatus() {
    MatrixHost* host = program_.Main_Window;
    // Another window, or another cell, may have spoken since.
    if (host == nullptr || statusShown_.isEmpty() || host->statusText() != statusShown_ ||
        !inFront()) {
        return;
    }
    statusShown_ = statusTextOf(statusSubject_).value_or(QString());
    host->SetStatusText(statusShown_);
}

// The bar is cleared only if it still holds this window's text, but the window forgets its own
// text in every case.
void frmMatrix::withdrawStatus() {
    MatrixHost* host = program_.Main_Window;
    if (host != nullptr && !statusShown_.isEmpty() && host->statusText() == statusShown_) {
        host->SetStatusText(QString());
    }
    statusShown_.clear();
}

// Whether the last hovered interaction was a cross is recorded before the hover is dropped.
void frmMatrix::Form_MouseMove() {
    if (const auto interaction = hovered_.lock()) {
        program_.Last_Hover_Cross = interaction->IsCross();
    }
    clearHover();
}

// hovered_ is reset before any colours are restored, so a second call finds nothing and does
// nothing.
void frmMatrix::clearHover() {
    const auto interaction = hovered_.lock();
    hovered_.reset();
    if (interaction == nullptr) {
        return;
    }
    const std::int32_t practiceColor = program_.prefs.PracticeColor;
    if (const auto first = interaction->Practice1.lock()) {
        restoreColor(*first, practiceColor);
    }
    if (const auto second = interaction->practice2.lock()) {
        restoreColor(*second, practiceColor);
    }
}

// setHostMenus sets Current_Matrix, which showAlternatives requires to equal base_. Called the
// other way round, a newly active window would leave the list unchanged.
void frmMatrix::Do_menus() {
    setHostMenus();
    listAlternatives();
}

void frmMatrix::setHostMenus() {
    // Current_Matrix is set, and the selection cleared, even when there is no host.
    const std::shared_ptr<VRN_Matrix>& document = base();
    program_.Current_Matrix = document;
    MatrixHost* host = program_.Main_Window;
    if (host == nullptr) {
        Clear_Selection(false, 0);
        return;
    }
    host->setActiveEntity(ent_);
    host->hostMenuItem(QStringLiteral("mnuHelpDirections")).setEnabled(true);
    host->setChecked(ViewMark::mnuViewImportance, importance_);
    host->setChecked(ViewMark::mnuViewWeightedSort, Weighted);
    host->setChecked(ViewMark::mnuViewLegend, frmMatrixInteraction_.Visible());
    // Only a drawn document has groups to look at; an unread one must not grow a state here.
    if (groupCellCount() > 0 && document->Existing()->PGroups.Count() >= 1) {
        if (const auto& band = document->Existing()->PGroups.Item(1)->Display) {
            host->setChecked(ViewMark::mnuViewPracticeGroups, band->Visible());
        }
    }
    host->setMnuFileSaveEnabled(!document->locked);
    Clear_Selection(false, 0);
    host->hostMenuItem(QStringLiteral("munFilePrintCaptured")).setEnabled(Frametool_Captured);
}

void frmMatrix::listAlternatives() {
    showAlternatives(AlternativeNames::ReadFromDocument);
}

// listedSources_ caches the raw names and listedNames_ the menu texts. An entry's menu text is
// rebuilt only when its source name changed. A negative Alt_count is taken as 0.
void frmMatrix::showAlternatives(AlternativeNames names) {
    MatrixHost* host = program_.Main_Window;
    // The menu is the active document's; a window redrawn behind it leaves it alone.
    if (host == nullptr || base_ == nullptr || program_.Current_Matrix != base_) {
        return;
    }
    const VRN_Matrix& document = *base_;
    const auto count = static_cast<std::size_t>(std::max<std::int16_t>(document.Alt_count, 0));
    // With any other names value and an unchanged count, the cached list is reused without reading
    // the document.
    if (names == AlternativeNames::ReadFromDocument || listedNames_.size() != count) {
        listedSources_.resize(count);
        listedNames_.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::string& name = document.alternative(static_cast<int>(i) + 1)->Name;
            if (listedSources_[i] != name) {
                listedSources_[i] = name;
                listedNames_[i] = MenuItemText(QString::fromStdString(name));
            }
        }
    }
    // Alternatives are numbered from 1 and the host counts from 0: with Alt_count 3 and Alt_i 2,
    // three names are sent with index 1. Delete is enabled only when more than one alternative
    // exists.
    host->listAlternatives(listedNames_, document.Alt_i - 1);
    host->hostMenuItem(QStringLiteral("mnuAltDel")).setEnabled(document.Alt_count > 1);
}

// The font flags stay false for an empty item or a null pointer. Current_Item is stored even when
// there is no host.
void frmMatrix::Show_Practice_Selection(const SelectedItem& item) {
    Clear_Selection(false, 0);
    const std::int32_t highlight = program_.prefs.HighlightColor;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::visit(
        [&](const auto& element) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(element)>, std::monostate>) {
                if (element == nullptr) {
                    return;
                }
                if (element->Display != nullptr) {
                    element->Display->setBackColor(highlight);
                }
                bold = element->fontbold();
                italic = element->FontItalic();
                underline = element->FontUnderlined();
            }
        },
        item);
    program_.Current_Item = item;
    MatrixHost* host = program_.Main_Window;
    if (host == nullptr) {
        return;
    }
    showFontStyle(*host, bold, italic, underline);
    const auto enable = [host](const char* name, bool enabled) {
        host->hostMenuItem(QLatin1String(name)).setEnabled(enabled);
    };
    if (const auto* practice = std::get_if<std::shared_ptr<VRN_Practice>>(&item);
        practice != nullptr && *practice != nullptr) {
        enable("mnuActionAddGroup", false);
        enable("mnuActionAddPractice", true);
        enable("mnuActionDeleteGroup", false);
        enable("mnuActionDeletePractice", true);
        // Exactly one of Details and Options is visible, depending on whether the practice has an
        // option group.
        const bool hasOptions = (*practice)->OptionGroup != nullptr;
        host->hostMenuItem(QStringLiteral("mnuPracticeDetails")).setVisible(!hasOptions);
        host->hostMenuItem(QStringLiteral("mnuPracticeOptions")).setVisible(hasOptions);
    } else if (const auto* group = std::get_if<std::shared_ptr<VRN_PracticeGroup>>(&item);
               group != nullptr && *group != nullptr) {
        enable("mnuActionAddGroup", true);
        enable("mnuActionAddPractice", false);
        enable("mnuActionDeleteGroup", true);
        enable("mnuActionDeletePractice", false);
        // The guided questions item is enabled only when some practice in the group has options to
        // ask.
        enable("mnuPracticeGroupDialogue", asksQuestions(**group));
    } else {
        for (const char* name : {"mnuActionAddGroup", "mnuActionAddPractice",
                                 "mnuActionDeleteGroup", "mnuActionDeletePractice"}) {
            enable(name, false);
        }
    }
}

// With keep false the note box always hides. With keep true it stays only if it is visible and its
// Tag parses as the number box: Tag "7" with box 7 stays, while Tag "x" or box 3 hides it.
void frmMatrix::Clear_Selection(bool keep, int box) {
    if (!keep) {
        noteBox_->hide();
    } else if (noteBox_->isVisible()) {
        bool numeric = false;
        const int tag = noteBox_->Tag.toInt(&numeric);
        if (!numeric || tag != box) {
            noteBox_->hide();
        }
    }
    clearHover();
    const std::int32_t practiceColor = program_.prefs.PracticeColor;
    // Only an item drawn in this window has its colour restored, but Current_Item is emptied below
    // whatever window showed it.
    if (shownBy(program_.Current_Item, this)) {
        std::visit(
            [practiceColor](const auto& element) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(element)>, std::monostate>) {
                    restoreColor(*element, practiceColor);
                }
            },
            program_.Current_Item);
    }
    program_.Current_Item = std::monostate{};
    MatrixHost* host = program_.Main_Window;
    if (host == nullptr) {
        return;
    }
    showFontStyle(*host, false, false, false);
    for (const char* name : {"mnuActionAddGroup", "mnuActionAddPractice", "mnuActionDeleteGroup",
                             "mnuActionDeletePractice"}) {
        host->hostMenuItem(QLatin1String(name)).setEnabled(false);
    }
}

// References to this window's elements are dropped only when they point into this window. Those of
// other windows are kept.
void frmMatrix::letGoOfSelection() {
    // What the program holds of this window's elements would outlive the window.
    if (shownBy(program_.Current_Item, this)) {
        program_.Current_Item = std::monostate{};
    }
    if (shownBy(program_.Current_Interaction, this)) {
        program_.Current_Interaction = nullptr;
    }
    if (MatrixHost* host = program_.Main_Window) {
        if (shownBy(host->draggedPractice(), this)) {
            // draggedPractice returns a reference, so assigning null clears the host's own field.
            host->draggedPractice() = nullptr;
        }
        if (shownBy(host->draggedPracticeGroup(), this)) {
            host->draggedPracticeGroup() = nullptr;
        }
    }
    // A matrix counts as this window's when it equals base_, and a state when its InForm is this
    // window.
    const auto* matrix = std::get_if<std::shared_ptr<VRN_Matrix>>(&program_.Directions_Object);
    const auto* state = std::get_if<std::shared_ptr<VRN_State>>(&program_.Directions_Object);
    if ((matrix != nullptr && *matrix == base_) ||
        (state != nullptr && *state != nullptr && (*state)->InForm == this)) {
        program_.Directions_Object = std::monostate{};
    }
}

}  // namespace vrn
