/*
 * An event filter installed by connectEditing passes the canvas's mouse events to
 * canvasPointerEvent. That method uses hitAt to find the control under the pointer and hands the
 * event to canvasPress, canvasMove or canvasRelease, which dispatch to per-control handlers. A
 * press records pressedControl_, dragStart_ and, through leftPress, dragFrom_. A release counts as
 * a click only on the control that was pressed, and as a drop only after a cell drag moved at
 * least the system drag distance. What is dragged is kept on program_ and the main window, so the
 * drop can land on any matrix window. Double presses on cells are timed with pressClock against
 * program_.Last_Press_Time.
 */
#include "app/matrixwin/frm_matrix.h"

#include "app/common/command_guard.h"
#include "app/matrixwin/detail_dialogs.h"
#include "app/matrixwin/editing_rules.h"
#include "app/matrixwin/event_handler_filter.h"
#include "app/matrixwin/note_box.h"
#include "app/matrixwin/window_units.h"
#include "model/vrn_matrix.h"
#include "model/vrn_matrix_interaction.h"
#include "model/vrn_practice.h"
#include "model/vrn_practice_group.h"
#include "model/vrn_state.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <utility>

// Presses, double presses, drags, hovers and clicks on the matrix window's canvas: they select
// cells, show the main window's popup menus, the status text and the note box, open the detail
// dialogs and copy practices and groups where they are dropped.

namespace vrn {

namespace {

// The same cell pressed again sooner than this is a double press, whatever the system's
// double-click time.
constexpr double kDoublePressSeconds = 0.5;
// A note shorter than this many characters gets no note box.
constexpr std::size_t kShortestNote = 3;
// Note boxes of a cell carry the cell's index raised by this, apart from interaction cells'.
constexpr int kPracticeNoteTag = 1000;
// A note box beside an interaction cell keeps this far from it.
constexpr float kBesideGapTwips = 30;
constexpr int kAlignCentre = 2;
constexpr int kAlignLeft = 0;

// Uses a steady clock, so changes to the wall clock do not move it. The start point is fixed on
// the first call, which therefore returns about 0.
double secondsSinceStart() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

// Where on the canvas a pointer event is, and what is there.
struct CanvasHit {
    QPointF at;  // canvas pixels
    // Null when nothing on the canvas lies under the point; cell and interaction are then both 0.
    const ScenePaintable* control = nullptr;
    int cell = 0;         // its index as a cell, or 0
    int interaction = 0;  // its index as an interaction cell, or 0
    float x = 0;          // the position within the control, in twips
    float y = 0;
};

namespace {

// The interaction index is looked up only when the control is not a group cell. With no control
// the corner is the origin, so x and y are canvas positions. Example: a pointer at (130, 45) over
// a control whose top-left is (100, 40) gives 30 and 5 pixels, which windowTwips converts.
CanvasHit hitAt(const frmMatrix& window, const QPointF& at) {
    CanvasHit hit{.at = at, .control = window.canvas().controlAt(at)};
    hit.cell = window.groupCellIndex(hit.control);
    hit.interaction = hit.cell == 0 ? window.interactionCellIndex(hit.control) : 0;
    // X and Y within the control, in twips.
    const QPointF corner = hit.control != nullptr ? hit.control->paintRect().topLeft() : QPointF();
    hit.x = windowTwips(qRound(at.x() - corner.x()));
    hit.y = windowTwips(qRound(at.y() - corner.y()));
    return hit;
}

// The matrix window whose canvas is at the screen position `global`, and the point on it; none
// when no canvas shows there.
std::pair<frmMatrix*, QPoint> canvasUnder(const QPoint& global) {
    // Walks up from the widget under the point to the nearest frmMatrix and stops there. The walk
    // yields a window only when that widget is the window's canvas itself, with the point mapped
    // into canvas coordinates; any other widget, including a child of the canvas, gives none.
    QWidget* widget = QApplication::widgetAt(global);
    for (QWidget* owner = widget; owner != nullptr; owner = owner->parentWidget()) {
        if (auto* window = qobject_cast<frmMatrix*>(owner)) {
            if (widget == &window->canvas()) {
                return {window, widget->mapFromGlobal(global)};
            }
            break;
        }
    }
    return {nullptr, QPoint()};
}

}  // namespace

// pressClock must be set before any press, since leftPress calls it. The filter is parented to
// this window. Both practice signals lead to openPracticeDialogs and differ only in the options
// flag.
void frmMatrix::connectEditing() {
    pressClock = secondsSinceStart;
    connectFieldEditor();
    // The canvas's pointer events reach this before the window's own filter sees them.
    canvasPointerFilter_ = new EventHandlerFilter(
        this, [this](QObject*, QEvent* event) { return canvasPointerEvent(event); });
    canvas_->installEventFilter(canvasPointerFilter_);
    connect(this, &frmMatrix::practiceDetailsRequested, this,
            [this](const std::shared_ptr<VRN_Practice>& practice) {
                openPracticeDialogs(practice, false);
            });
    connect(this, &frmMatrix::practiceOptionsRequested, this,
            [this](const std::shared_ptr<VRN_Practice>& practice) {
                openPracticeDialogs(practice, true);
            });
}

// Does nothing without a main window or a practice, and redraws the matrix after either dialog
// returns.
void frmMatrix::openPracticeDialogs(const std::shared_ptr<VRN_Practice>& practice, bool options) {
    MatrixHost* host = program_.Main_Window;
    if (host == nullptr || practice == nullptr) {
        return;
    }
    const DetailDialogServices services{program_, prompt_, host->programStarter()};
    if (options) {
        ShowPracticeOptions(services, *practice, host->dialogParent());
    } else {
        ShowPracticeDetails(services, *practice, host->dialogParent());
    }
    Redraw(false);
}

// Linear search giving a 1-based index into btnGroup_, or 0 for a null or unknown control.
int frmMatrix::groupCellIndex(const ScenePaintable* control) const {
    for (std::size_t i = 0; i < btnGroup_.size(); ++i) {
        if (static_cast<const ScenePaintable*>(btnGroup_[i].get()) == control) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

int frmMatrix::interactionCellIndex(const ScenePaintable* control) const {
    return lblInteract_.IndexOf(control);
}

// Only the four mouse event types are looked at. Returning false lets the event go on to the
// canvas. A press brings the window forward even while a frame tool is armed, and in that case
// none of the handlers below run.
bool frmMatrix::canvasPointerEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseMove) {
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        comeToFront();
    }
    if (Frametool_Enabled || Frametool_Active) {
        return false;  // an armed frame tool takes the presses on the window
    }
    const auto& mouse = *static_cast<QMouseEvent*>(event);
    const CanvasHit hit = hitAt(*this, mouse.position());
    bool handled = false;
    runGuarded(prompt_, [&] {
        if (type == QEvent::MouseButtonRelease) {
            handled = canvasRelease(mouse, hit);
        } else if (type == QEvent::MouseMove) {
            handled = canvasMove(mouse, hit);
        } else {
            handled = canvasPress(mouse, hit);
        }
    });
    return handled;
}

// Checked in order: a field double click, a field edit start, a group cell, an interaction cell,
// and then a description double click. A cell press resets dragFrom_ before btnGroup_MouseDown
// runs, so only a left press that leftPress treats as a drag start leaves it set.
bool frmMatrix::canvasPress(const QMouseEvent& mouse, const CanvasHit& hit) {
    // A press anywhere on the matrix leaves the field being edited.
    finishFieldEdit();
    pressedControl_ = hit.control;
    const bool left = mouse.button() == Qt::LeftButton;
    const bool doubleClick = mouse.type() == QEvent::MouseButtonDblClick;
    if (left && doubleClick && fieldDoubleClicked(hit.control)) {
        return true;
    }
    if (left && beginFieldEdit(hit.control)) {
        return true;
    }
    if (hit.cell != 0) {
        dragFrom_ = 0;
        dragStart_ = hit.at;
        btnGroup_MouseDown(hit.cell, mouse.button(), hit.x, hit.y);
        return true;
    }
    if (hit.interaction != 0) {
        lblInteract_MouseDown(hit.interaction, mouse.button(), hit.x, hit.y);
        if (left && doubleClick) {
            lblInteract_DblClick(hit.interaction);
            // Clearing the pressed control keeps the release that follows the double click from
            // also counting as a click.
            pressedControl_ = nullptr;
        }
        return true;
    }
    if (left && doubleClick && hit.control == &frameDescription_) {
        FrameDescription_DblClick();
        pressedControl_ = nullptr;
        return true;
    }
    return false;
}

// Every release clears the pressed control and drag source and resets the cursor, whatever the
// button, so a right release still ends a drag.
bool frmMatrix::canvasRelease(const QMouseEvent& mouse, const CanvasHit& hit) {
    const ScenePaintable* pressed = std::exchange(pressedControl_, nullptr);
    const int from = std::exchange(dragFrom_, 0);
    canvas_->unsetCursor();
    if (mouse.button() != Qt::LeftButton) {
        return false;
    }
    // Manhattan distance from the press point. Example: a press at (10,10) and a release at
    // (13,12) give 5; with a drag distance of 10 this is not a move, and the release is tested as
    // a click instead.
    const bool moved = (hit.at - dragStart_).manhattanLength() >= QApplication::startDragDistance();
    if (from != 0 && moved) {
        dropAt(mouse.globalPosition(), hit);
        return true;
    }
    if (pressed == nullptr || pressed != hit.control) {
        return false;
    }
    if (hit.interaction != 0) {
        lblInteract_Click(hit.interaction);
        return true;
    }
    return controlClicked(hit.control);
}

// Maps each of the 11 clickable controls to its handler; the logo runs Form_Click.
bool frmMatrix::controlClicked(const ScenePaintable* control) {
    const std::array<std::pair<const ScenePaintable*, void (frmMatrix::*)()>, 11> clicks{{
        {&btnUpAlt_, &frmMatrix::btnUpAlt_Click},
        {&btnDownAlt_, &frmMatrix::btnDownAlt_Click},
        {&btnSortDown_, &frmMatrix::btnSortDown_Click},
        {&btnSortRight_, &frmMatrix::btnSortRight_Click},
        {&btnSHowPGs_, &frmMatrix::btnSHowPGs_Click},
        {&btnShowHorPGs_, &frmMatrix::btnShowHorPGs_Click},
        {&btnExisting_, &frmMatrix::btnExisting_Click},
        {&btnTarget_, &frmMatrix::btnTarget_Click},
        {&chkLock_, &frmMatrix::chkLock_Click},
        {&frameDescription_, &frmMatrix::FrameDescription_Click},
        {&logo_, &frmMatrix::Form_Click},
    }};
    for (const auto& [button, click] : clicks) {
        if (button == control) {
            (this->*click)();
            return true;
        }
    }
    return false;
}

// Shows the copy cursor only while a cell drag is under way and the left button is still held;
// canvasRelease unsets it.
bool frmMatrix::canvasMove(const QMouseEvent& mouse, const CanvasHit& hit) {
    if (dragFrom_ != 0 && (mouse.buttons() & Qt::LeftButton) != 0) {
        canvas_->setCursor(Qt::DragCopyCursor);
    }
    if (hit.cell != 0) {
        btnGroup_MouseMove(hit.cell);
        return true;
    }
    if (hit.interaction != 0) {
        lblInteract_MouseMove(hit.interaction);
        return true;
    }
    return false;
}

// The drop stays on this window when the pointer is over this canvas, or when no canvas is found
// but the release point still lies within this canvas's rectangle. On another window the cell
// under the mapped point receives the drop, and Timer1 is enabled even if no cell is there. With
// no canvas and a point outside, nothing happens.
void frmMatrix::dropAt(const QPointF& global, const CanvasHit& hit) {
    // The drag state lives on the main window: a cell dragged here may land on another window.
    const auto [target, point] = canvasUnder(global.toPoint());
    if (target == this || (target == nullptr && canvas_->rect().contains(hit.at.toPoint()))) {
        if (hit.cell != 0) {
            btnGroup_DragDrop(hit.cell);
        }
        return;
    }
    if (target != nullptr) {
        if (const int cell = target->groupCellIndex(target->canvas().controlAt(point))) {
            target->btnGroup_DragDrop(cell);
        }
        Timer1.setEnabled(true);  // releases the cell pressed here
    }
}

// With a frame tool armed, only the index is recorded. An empty or blank cell returns before
// Last_Pressed_Index changes. Last_Pressed_Index is set last, so leftPress still compares against
// the previous press.
void frmMatrix::btnGroup_MouseDown(int Index, Qt::MouseButton Button, float X, float Y) {
    const SceneCell& pressed = btnGroup(Index);
    lastPress_ = QPointF(pressed.left() + X, pressed.top() + Y);
    if (Frametool_Enabled || Frametool_Active) {
        Last_Pressed_Index = Index;
        return;
    }
    const std::optional<CellObject> item = Cell_Object(Index);
    if (!item) {
        return;
    }
    const auto* practice = std::get_if<std::shared_ptr<VRN_Practice>>(&*item);
    const auto* group = std::get_if<std::shared_ptr<VRN_PracticeGroup>>(&*item);
    // The cell holds either a practice or a group, so when practice is null the group pointer is
    // used.
    const bool blank = practice != nullptr ? (*practice)->is_blank : (*group)->is_blank;
    if (blank) {
        if (group != nullptr && Button == Qt::RightButton) {
            offerBlankRowRemoval(*group);
        }
        return;
    }
    Show_Practice_Selection(practice != nullptr ? SelectedItem(*practice) : SelectedItem(*group));
    if (Button == Qt::RightButton) {
        popupFor(*item, Index);
    } else if (Button == Qt::LeftButton) {
        leftPress(*item, Index);
    }
    if (practice != nullptr) {
        showPracticeNote(*practice, Index);
    }
    Last_Pressed_Index = Index;
}

// Removal needs both the user's Yes and mayRemoveGroup. The selection is cleared before the group
// is deleted.
void frmMatrix::offerBlankRowRemoval(const std::shared_ptr<VRN_PracticeGroup>& group) {
    if (prompt_.messageBox(QStringLiteral("Do you wish to remove the blank row?"),
                           {.buttons = MsgBoxButtons::YesNo}) == MsgBoxResult::Yes &&
        mayRemoveGroup(prompt_, *group)) {
        Clear_Selection(false, 0);
        group->Delete();
        Redraw(false);
    }
}

// A practice can be deleted only when it belongs to a group with more than one part.
void frmMatrix::popupFor(const CellObject& item, int Index) {
    MatrixHost* host = program_.Main_Window;
    if (host == nullptr) {
        return;
    }
    program_.Current_Matrix = base();
    if (const auto* practice = std::get_if<std::shared_ptr<VRN_Practice>>(&item)) {
        const auto partOf = (*practice)->group();
        host->hostMenuItem(QStringLiteral("mnuPracticeDelete"))
            .setEnabled(partOf != nullptr && partOf->PracticeParts.Count() != 1);
        // The practice menu is used only on the practice's own display cell; any other cell
        // showing it gets the importance menu.
        if ((*practice)->Display.get() == &btnGroup(Index)) {
            host->hostMenuItem(QStringLiteral("mnuPracticeDetails")).setEnabled(true);
            host->popupMenu(QStringLiteral("MnuPractice"));
        } else {
            host->popupMenu(QStringLiteral("mnuImportance"));
        }
        return;
    }
    enableGroupPopup(*host, *std::get<std::shared_ptr<VRN_PracticeGroup>>(item));
    host->popupMenu(QStringLiteral("MnuPracticeGroup"));
}

// Counts shown and hidden groups of the group's state. Example: 3 groups, 2 shown and 1 hidden,
// enable cycle, hide, reveal and delete. With no state both counts stay 0 and groups is 1, so
// those four items are disabled.
void frmMatrix::enableGroupPopup(MatrixHost& host, const VRN_PracticeGroup& group) {
    const auto state = group.partOf.lock();
    int shown = 0;
    int hidden = 0;
    const int groups = state != nullptr ? state->PGroups.Count() : 1;
    for (int i = 1; state != nullptr && i <= groups; ++i) {
        (state->PGroups.Item(i)->DisplayPG ? shown : hidden) += 1;
    }
    const auto enable = [&host](const char* name, bool enabled) {
        host.hostMenuItem(QLatin1String(name)).setEnabled(enabled);
    };
    enable("mnuPracticeGroupCycle", shown + hidden > 1);
    enable("mnuPracticeGroupHide", shown > 1);
    enable("mnuPracticeGroupReveal", hidden > 0);
    enable("mnuPracticeGroupDelete", groups != 1);
    enable("mnuPracticeGroupDetails", group.is_entity);
    enable("MnuPracticeGroupPaste", program_.Copy_Source_Kind == kSourcePracticeGroup &&
                                        standsInDocument(host.copiedPracticeGroup()));
}

// A double press needs the same index as this window's previous press and 0 <= elapsed < 0.5 s on
// the clock that program_ shares across windows. Example: a press at 10.2 s, then one on the same
// cell at 10.5 s, gives 0.3 s, a double press; at 10.8 s it gives 0.6 s and starts a drag.
// Last_Press_Time moves on every left press.
void frmMatrix::leftPress(const CellObject& item, int Index) {
    MatrixHost* host = program_.Main_Window;
    const auto* practice = std::get_if<std::shared_ptr<VRN_Practice>>(&item);
    setPressedCell(btnGroup_[static_cast<std::size_t>(Index - 1)]);
    const double now = pressClock();
    const double elapsed = now - program_.Last_Press_Time;
    program_.Last_Press_Time = now;
    if (Index != Last_Pressed_Index || elapsed >= kDoublePressSeconds || elapsed < 0) {
        // A drag starts: the main window keeps what it carries, for a drop on any window.
        dragFrom_ = Index;
        // The drop handler reads the kind to know which of the host's dragged slots to copy from.
        program_.Drag_Source_Kind = practice != nullptr ? kSourcePractice : kSourcePracticeGroup;
        if (host != nullptr && practice != nullptr) {
            host->draggedPractice() = *practice;
        } else if (host != nullptr) {
            host->draggedPracticeGroup() = std::get<std::shared_ptr<VRN_PracticeGroup>>(item);
        }
    } else if (practice != nullptr && (*practice)->Display.get() == &btnGroup(Index)) {
        timer_load_Practice_details.setEnabled(true);
    } else if (practice != nullptr) {
        if (host != nullptr) {
            host->popupMenu(QStringLiteral("mnuImportance"));
        }
    } else {
        RenamePracticeGroup(std::get<std::shared_ptr<VRN_PracticeGroup>>(item));
        Timer1.setEnabled(true);
        Redraw(false);
    }
}

// Only the practice's own display cell, with a description of at least 3 characters, gets a note.
// The note is placed just below the cell, shifted left by a quarter of the note's width.
void frmMatrix::showPracticeNote(const std::shared_ptr<VRN_Practice>& practice, int Index) {
    const SceneCell& pressed = btnGroup(Index);
    if (practice->Display.get() != &pressed || practice->Description().size() < kShortestNote) {
        return;
    }
    const float noteWidth = windowTwips(noteBox_->width());
    Display_NoteBox(practice, QString(), QString::fromStdString(practice->Description()),
                    QString::fromStdString(practice->Discussion), practice->color,
                    pressed.top() + pressed.Height(), pressed.left() - noteWidth / 4,
                    Index + kPracticeNoteTag, base()->VRN_Practice_Font_Size, kAlignCentre);
}

void frmMatrix::btnGroup_MouseMove(int Index) {
    showStatusOf(StatusSubject{.cell = Index});
}

// Report_Window and Timer1 are set before any check, so they change even when nothing is copied. A
// practice target receives into its group, and a group target receives into itself.
void frmMatrix::btnGroup_DragDrop(int Index) {
    program_.Report_Window = this;
    Timer1.setEnabled(true);
    MatrixHost* host = program_.Main_Window;
    const std::optional<CellObject> target = Cell_Object(Index);
    if (host == nullptr || !target) {
        return;
    }
    std::shared_ptr<VRN_PracticeGroup> receiving;
    bool targetBlank = false;
    const void* targetObject = nullptr;
    if (const auto* practice = std::get_if<std::shared_ptr<VRN_Practice>>(&*target)) {
        receiving = (*practice)->group();
        targetBlank = (*practice)->is_blank;
        targetObject = practice->get();
    } else {
        receiving = std::get<std::shared_ptr<VRN_PracticeGroup>>(*target);
        targetBlank = receiving->is_blank;
        targetObject = receiving.get();
    }
    // Blank targets, and practices with no group, take no drop.
    if (targetBlank || receiving == nullptr) {
        return;
    }
    if (program_.Drag_Source_Kind == kSourcePractice) {
        const std::shared_ptr<VRN_Practice>& dragged = host->draggedPractice();
        if (dragged == nullptr || dragged.get() == targetObject) {
            return;
        }
        // A fresh practice copies the dragged one into the receiving group; dropping a cell on
        // itself was ruled out above.
        std::make_shared<VRN_Practice>()->Copy(dragged, receiving);
    } else if (program_.Drag_Source_Kind == kSourcePracticeGroup) {
        const std::shared_ptr<VRN_PracticeGroup>& dragged = host->draggedPracticeGroup();
        if (dragged == nullptr || dragged.get() == targetObject || !standsInDocument(dragged)) {
            return;
        }
        std::make_shared<VRN_PracticeGroup>()->Copy(dragged, receiving);
    } else {
        return;
    }
    Redraw(false);
}

// lastPress_ is recorded for every button. Only a right press on a non-blank interaction sets
// Current_Interaction and opens a menu: the matching-entity menu when both practices are the same
// entity, otherwise the interaction menu after its setup.
void frmMatrix::lblInteract_MouseDown(int Index, Qt::MouseButton Button, float X, float Y) {
    const auto& label = lblInteract_.Cell(Index);
    lastPress_ = QPointF(label.left() + X, label.top() + Y);
    const auto interaction = Interaction_Object(Index);
    MatrixHost* host = program_.Main_Window;
    if (Button != Qt::RightButton || interaction == nullptr || interaction->is_blank ||
        host == nullptr) {
        return;
    }
    program_.Current_Interaction = interaction;
    const auto first = interaction->Practice1.lock();
    const auto second = interaction->practice2.lock();
    if (first != nullptr && second != nullptr && first->is_entity &&
        first->entity_ID == second->entity_ID) {
        host->popupMenu(QStringLiteral("mnuMatchingEntity"));
    } else {
        host->setup_interaction_Menu();
        host->popupMenu(QStringLiteral("mnuInteraction"));
    }
}

// By default the box goes below the cell, centred on the cell's left edge plus half a practice
// height. Example: a cell left of 2000, a note width of 3000 and a practice height of 400 give
// 2000 - 1500 + 200 = 700.
void frmMatrix::lblInteract_Click(int Index) {
    const auto interaction = Interaction_Object(Index);
    if (Frametool_Enabled || interaction == nullptr || interaction->is_blank ||
        interaction->Description().size() < kShortestNote) {
        return;
    }
    const auto& cell = lblInteract_.Cell(Index);
    const float noteWidth = windowTwips(noteBox_->width());
    const float noteHeight = windowTwips(noteBox_->height());
    const float practiceHeight = program_.prefs.PracticeHeight;
    float boxLeft = cell.left() - noteWidth / 2 + practiceHeight / 2;
    float boxTop = cell.top() + cell.Height();
    int alignment = kAlignCentre;
    const auto state = interaction->parentState();
    const auto first = interaction->Practice1.lock();
    const auto second = interaction->practice2.lock();
    // For a non-horizontal state with both practices displayed, the box moves to the first
    // practice's top plus a practice height. This happens when the default top falls inside the
    // first practice's display, or when the gap between the practices is no taller than the note.
    // Otherwise it moves to the right of the cell, vertically centred and left aligned.
    if (state != nullptr && !state->horizontal && first != nullptr && second != nullptr &&
        first->Display != nullptr && second->Display != nullptr) {
        const float firstTop = first->Display->top();
        // The gap is clamped to the int16 range before comparing. Example: tops of 5000 and 3000
        // with a practice height of 400 give 1600, so a note 1800 high goes to 5400.
        const auto gap = static_cast<std::int16_t>(std::clamp<float>(
            firstTop - second->Display->top() - practiceHeight, INT16_MIN, INT16_MAX));
        if ((firstTop < boxTop && boxTop < firstTop + first->Display->Height()) ||
            gap <= noteHeight) {
            boxTop = firstTop + practiceHeight;
        } else {
            boxTop = cell.top() - noteHeight / 2 + cell.Height() / 2;
            boxLeft = cell.left() + cell.Height() + kBesideGapTwips;
            alignment = kAlignLeft;
        }
        // The clamp to the left edge applies only in this branch.
        boxLeft = std::max(0.0F, boxLeft);
    }
    Display_NoteBox(interaction, QString::fromStdString(interaction->Note()),
                    QString::fromStdString(interaction->Description()),
                    QString::fromStdString(interaction->Discussion()), interaction->color, boxTop,
                    boxLeft, Index, base()->VRN_Practice_Font_Size, alignment);
}

// The note box is hidden and its tag cleared even when no dialog opens.
void frmMatrix::lblInteract_DblClick(int Index) {
    noteBox_->Tag.clear();
    noteBox_->hide();
    const auto interaction = Interaction_Object(Index);
    MatrixHost* host = program_.Main_Window;
    if (interaction == nullptr || interaction->is_blank || host == nullptr) {
        return;
    }
    ShowInteractionDetails({program_, prompt_, host->programStarter()}, *interaction,
                           host->dialogParent());
    canvas_->unsetCursor();
}

void frmMatrix::lblInteract_MouseMove(int Index) {
    const auto interaction = Interaction_Object(Index);
    if (interaction == nullptr || interaction->is_blank) {
        return;
    }
    const auto first = interaction->Practice1.lock();
    const auto second = interaction->practice2.lock();
    if (first == nullptr || second == nullptr) {
        return;
    }
    // Clears the earlier selection before highlighting both practices of the hovered interaction.
    Clear_Selection(true, Index);
    const std::int32_t highlight = program_.prefs.HighlightColor;
    for (const auto& practice : {first, second}) {
        if (practice->Display != nullptr) {
            practice->Display->setBackColor(highlight);
        }
    }
    setHoveredInteraction(interaction);
    showStatusOf(StatusSubject{.interaction = Index});
}

// Alt_i stays within 1..Alt_count: up stops at 1, and down stops at Alt_count.
void frmMatrix::btnUpAlt_Click() {
    if (base()->Alt_i >= 2) {
        use_alternative(true, static_cast<std::int16_t>(base()->Alt_i - 1));
    }
}

void frmMatrix::btnDownAlt_Click() {
    if (base()->Alt_i < base()->Alt_count) {
        use_alternative(true, static_cast<std::int16_t>(base()->Alt_i + 1));
    }
}

void frmMatrix::btnSortDown_Click() {
    if (MatrixHost* host = program_.Main_Window) {
        host->setChecked(ViewMark::mnuViewPracticeGroups, false);
    }
    base()->Existing()->SortPractices();
    Redraw(false);
}

void frmMatrix::btnSortRight_Click() {
    if (MatrixHost* host = program_.Main_Window) {
        host->setChecked(ViewMark::mnuViewPracticeGroups, false);
    }
    base()->alternative()->SortPractices();
    Redraw(false);
}

// Outside cycle mode every group is shown and hidePGcount resets. In cycle mode only the group
// after the first shown one is shown, wrapping. Example: with 3 groups, group 2 shown gives 3, 3
// gives 1, and none shown gives 1.
void frmMatrix::showPracticeGroups(VRN_State& state) {
    const int count = state.PGroups.Count();
    if (!cycle_mode) {
        for (int i = 1; i <= count; ++i) {
            state.PGroups.Item(i)->DisplayPG = true;
        }
        state.hidePGcount = 0;
    } else if (count > 0) {
        int shown = count + 1;
        for (int i = 1; i <= count; ++i) {
            if (state.PGroups.Item(i)->DisplayPG) {
                shown = i;
                break;
            }
        }
        const int next = shown + 1 > count ? 1 : shown + 1;
        for (int i = 1; i <= count; ++i) {
            state.PGroups.Item(i)->DisplayPG = i == next;
        }
    }
    if (MatrixHost* host = program_.Main_Window) {
        host->setChecked(ViewMark::mnuViewPracticeGroups, true);
    }
    Redraw(false);
}

void frmMatrix::btnSHowPGs_Click() {
    showPracticeGroups(*base()->Existing());
}

void frmMatrix::btnShowHorPGs_Click() {
    showPracticeGroups(*base()->Alternatives_col.Item(base()->Alt_i));
}

// A cancelled or empty answer keeps the old name. Otherwise Form_Activate runs before the redraw.
void frmMatrix::renameState(VRN_State& state, const QString& prompt) {
    const std::optional<QString> name =
        prompt_.inputBox(prompt, QStringLiteral("New Name"), QString::fromStdString(state.Name));
    if (!name || name->isEmpty()) {
        return;
    }
    state.Name = name->toStdString();
    Form_Activate();
    Redraw(false);
}

void frmMatrix::btnExisting_Click() {
    renameState(*base()->Existing(),
                QStringLiteral("Please Enter The New Name for the Existing Practices"));
}

void frmMatrix::btnTarget_Click() {
    renameState(*base()->alternative(),
                QStringLiteral("Please Enter The New Name for this alternative"));
}

}  // namespace vrn

namespace vrn {

// The flag is set before SaveMatrixAs(true), so a give-up restores it as locked.
void frmMatrix::chkLock_Click() {
    VRN_Matrix& document = *base();
    // A locked matrix stays locked: the box no longer answers.
    if (document.locked || !chkLock_.Enabled()) {
        return;
    }
    const MsgBoxResult answer = prompt_.messageBox(
        QStringLiteral("Locking this matrix will initiate a final save and prevent further saves "
                       "to this file.  Do you wish to lock this matrix?"),
        {.buttons = MsgBoxButtons::OkCancel}, QStringLiteral("Matrix Locking"));
    if (answer != MsgBoxResult::Ok) {
        chkLock_.setValue(false);
        return;
    }
    chkLock_.setValue(true);
    document.locked = true;
    document.justlocked = true;
    // Only Failed undoes the lock. A Save As the user gives up on still ends locked, with the box
    // and File Save disabled.
    if (SaveMatrixAs(true) == SaveOutcome::Failed) {
        // A save that fails leaves the matrix unlocked, as it was.
        document.locked = false;
        document.justlocked = false;
        chkLock_.setValue(false);
        return;
    }
    chkLock_.setEnabled(false);
    if (MatrixHost* host = program_.Main_Window) {
        host->setMnuFileSaveEnabled(false);
    }
}

}  // namespace vrn
