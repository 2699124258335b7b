#include "app/matrixwin/note_box.h"
#include "app/matrixwin/scene_paintable.h"
#include "model/vrn_matrix.h"
#include "model/vrn_matrix_interaction.h"
#include "model/vrn_practice.h"
#include "model/vrn_practice_group.h"
#include "model/vrn_state.h"
#include "tests/app/shell/main_window_fixture.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>

// What the main window shows follows the matrix window in front: the status bar speaks of that
// window or says nothing, and one right press on a window behind another brings it to the front
// with its menu open.

namespace vrn::testing {
namespace {

// Two new documents' windows side by side, the second in front; importance boxes drawn.
class FrontWindowTest : public MainWindowFixture {
protected:
    FrontWindowTest() {
        load();
        main_.resize(1200, 900);
        item("mnuViewImportance").setChecked(true);
        back_ = &activeWindow();
        openWindow();
        front_ = &activeWindow();
        item("mnuWindowTileVertical").trigger();
        QApplication::processEvents();
        back_->Redraw();
        front_->Redraw();
    }

    void openWindow() {
        item("mnuFileNew").trigger();
        QApplication::processEvents();
    }

    static VRN_State& existing(frmMatrix& window) { return *window.base()->Existing(); }

    // Where a drawn control of `window` shows, in the main window.
    QPoint onMain(frmMatrix& window, const ScenePaintable* control) {
        if (control == nullptr || !control->paintShown()) {
            throw std::logic_error("the control is not drawn");
        }
        return window.canvas().mapTo(&main_, control->paintRect().center().toPoint());
    }
    QPoint onMain(const QWidget& widget) { return widget.mapTo(&main_, widget.rect().center()); }

    // The pointer passes over `control` of `window`.
    static void hover(frmMatrix& window, const ScenePaintable* control) {
        MatrixCanvas& canvas = window.canvas();
        const QPointF at = control->paintRect().center();
        QMouseEvent move(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&canvas, &move);
    }

    // A right click at `at` on the main window, as the window system hands it over.
    void rightClick(const QPoint& at) {
        QTest::mouseClick(main_.windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    }

    frmMatrix* back_ = nullptr;
    frmMatrix* front_ = nullptr;
};

const ScenePaintable* scene(const std::shared_ptr<CellControl>& cell) {
    return dynamic_cast<const ScenePaintable*>(cell.get());
}
const ScenePaintable* scene(const std::shared_ptr<InteractionLabel>& label) {
    return dynamic_cast<const ScenePaintable*>(label.get());
}

// What a window may have said in the status bar: a practice, a group, an interaction.
struct StatusSubject {
    const char* name;
    std::function<const ScenePaintable*(frmMatrix&)> control;
};

const StatusSubject kStatusSubjects[] = {
    {"practice",
     [](frmMatrix& window) {
         return scene(window.base()->Existing()->Practices.Item(2)->Display);
     }},
    {"group",
     [](frmMatrix& window) { return scene(window.base()->Existing()->PGroups.Item(1)->Display); }},
    {"interaction",
     [](frmMatrix& window) { return scene(window.base()->Interactions.Item(1)->Display); }},
};

TEST_F(FrontWindowTest, AClosedWindowsStatusGoesWithIt) {
    for (const StatusSubject& subject : kStatusSubjects) {
        SCOPED_TRACE(subject.name);
        openWindow();
        frmMatrix& closing = activeWindow();
        hover(closing, subject.control(closing));
        ASSERT_FALSE(main_.statusText().isEmpty());
        closeWithoutSaving();
        item("mnuFileClose").trigger();
        // The window is deleted later; nothing of it speaks in between.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main_.mnuViewRefresh_Click();
        EXPECT_EQ(main_.statusText(), QString());
        EXPECT_NE(main_.activeMatrixWindow(), nullptr);
    }
    // The last window too.
    hover(*front_, kStatusSubjects[0].control(*front_));
    closeWithoutSaving(2);
    main_.mdiArea().closeAllSubWindows();
    EXPECT_EQ(main_.statusText(), QString());
}

TEST_F(FrontWindowTest, OnlyTheWindowInFrontSpeaksInTheStatusBar) {
    for (const StatusSubject& subject : kStatusSubjects) {
        SCOPED_TRACE(subject.name);
        main_.mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(front_->parentWidget()));
        main_.SetStatusText(QString());
        // The pointer passing over the window behind changes nothing.
        hover(*back_, subject.control(*back_));
        EXPECT_EQ(main_.statusText(), QString());

        hover(*front_, subject.control(*front_));
        const QString said = main_.statusText();
        EXPECT_FALSE(said.isEmpty());
        front_->Redraw();
        EXPECT_EQ(main_.statusText(), said);  // a redraw says it again

        // Another window comes to the front: what the one before said goes, and its redraws
        // do not bring it back.
        main_.mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(back_->parentWidget()));
        EXPECT_EQ(main_.statusText(), QString());
        front_->Redraw();
        back_->Redraw();
        EXPECT_EQ(main_.statusText(), QString());
        hover(*back_, subject.control(*back_));
        EXPECT_FALSE(main_.statusText().isEmpty());
    }
}

// A value set through an interaction cell's right-click menu shows in the status bar at once,
// the pointer still on the cell.
TEST_F(FrontWindowTest, AValueSetFromTheCellsMenuShowsInTheStatusBarAtOnce) {
    const auto interaction = front_->base()->Interactions.Item(1);
    const ScenePaintable* cell = scene(interaction->Display);
    hover(*front_, cell);
    const QString before = main_.statusText();
    ASSERT_TRUE(before.endsWith(QStringLiteral("Value: ''"))) << before.toStdString();
    for (const auto& [command, value] :
         {std::pair{"mnuInteractionPlus", "+"}, std::pair{"mnuInteractionMinus", "-"},
          std::pair{"mnuInteractionQuestion", "?"}, std::pair{"mnuInteractionBlank", " "}}) {
        SCOPED_TRACE(command);
        QAction& chosen = item(command);
        QTimer::singleShot(0, [&chosen] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu != nullptr && menu->actions().contains(&chosen)) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(&chosen).center());
            }
        });
        rightClick(onMain(*front_, cell));
        QTest::qWait(0);
        ASSERT_EQ(interaction->Value(), value);
        QString after = before;
        after.replace(QStringLiteral("Value: ''"), QStringLiteral("Value: '%1'").arg(value));
        EXPECT_EQ(main_.statusText().toStdString(), after.toStdString());
    }
}

// A part of a window with a menu of its own, and the menu that a right click opens on it:
// one of the main window's popup menus, or the part's own (empty name).
struct MenuPart {
    const char* part;
    const char* menu;
    std::function<QPoint(FrontWindowTest&, frmMatrix&)> where;
};

class FrontWindowMenuTest : public FrontWindowTest {
public:
    QPoint cell(frmMatrix& window, const std::shared_ptr<CellControl>& control) {
        return onMain(window, scene(control));
    }
    QPoint interaction(frmMatrix& window) {
        return onMain(window, scene(window.base()->Interactions.Item(1)->Display));
    }
    QPoint widget(const QWidget& shown) { return onMain(shown); }
};

TEST_F(FrontWindowMenuTest, OneRightClickOnAWindowBehindBringsItToTheFrontWithItsMenu) {
    const MenuPart parts[] = {
        {"practice", "MnuPractice",
         [](FrontWindowTest& test, frmMatrix& window) {
             return static_cast<FrontWindowMenuTest&>(test).cell(
                 window, existing(window).Practices.Item(1)->Display);
         }},
        {"importance box", "mnuImportance",
         [](FrontWindowTest& test, frmMatrix& window) {
             return static_cast<FrontWindowMenuTest&>(test).cell(
                 window, existing(window).Practices.Item(1)->Importance);
         }},
        {"group", "MnuPracticeGroup",
         [](FrontWindowTest& test, frmMatrix& window) {
             return static_cast<FrontWindowMenuTest&>(test).cell(
                 window, window.base()->alternative()->PGroups.Item(1)->Display);
         }},
        {"interaction", "mnuInteraction",
         [](FrontWindowTest& test, frmMatrix& window) {
             return static_cast<FrontWindowMenuTest&>(test).interaction(window);
         }},
        {"note", "",
         [](FrontWindowTest& test, frmMatrix& window) {
             return static_cast<FrontWindowMenuTest&>(test).widget(
                 *window.FrameNoteBox().txtNoteBox().viewport());
         }},
        {"scroll bar", "",
         [](FrontWindowTest& test, frmMatrix& window) {
             return static_cast<FrontWindowMenuTest&>(test).widget(*window.VScroll());
         }},
    };
    // The note box of the window behind shows a practice's note.
    back_->pressClock = [now = 0.0]() mutable { return now += 10; };  // no double presses
    existing(*back_).Practices.Item(1)->setDescription("A note long enough to show");
    const QPoint practice = cell(*back_, existing(*back_).Practices.Item(1)->Display);
    QWidget elsewhere;  // another window of the program, or another program, in use before
    for (const bool mainActive : {true, false}) {
        for (const MenuPart& part : parts) {
            SCOPED_TRACE(std::string(part.part) + (mainActive ? "" : ", main window inactive"));
            QApplication::setActiveWindow(&main_);
            if (!back_->FrameNoteBox().isVisible()) {
                QTest::mouseClick(main_.windowHandle(), Qt::LeftButton, Qt::NoModifier, practice);
                ASSERT_TRUE(back_->FrameNoteBox().isVisible());
            }
            main_.mdiArea().setActiveSubWindow(
                qobject_cast<QMdiSubWindow*>(front_->parentWidget()));
            if (!mainActive) {
                elsewhere.show();
                QApplication::setActiveWindow(&elsewhere);
            }
            ASSERT_EQ(main_.activeMatrixWindow(), front_);
            // A part's own menu holds the click until it closes.
            QString opened;
            QPointer<QWidget> owner;
            QTimer::singleShot(0, [&opened, &owner] {
                if (QWidget* popup = QApplication::activePopupWidget()) {
                    opened = popup->objectName();
                    owner = popup->parentWidget();
                    popup->close();
                }
            });
            rightClick(part.where(*this, *back_));
            QTest::qWait(0);
            EXPECT_EQ(main_.activeMatrixWindow(), back_);
            if (*part.menu != 0) {
                EXPECT_EQ(opened, QLatin1String(part.menu));
            } else {
                EXPECT_TRUE(owner != nullptr && back_->isAncestorOf(owner)) << opened.toStdString();
            }
            if (QLatin1String(part.part) == QLatin1String("note")) {
                EXPECT_TRUE(back_->FrameNoteBox().isVisible());  // the note pressed stays
            }
        }
    }
}

}  // namespace
}  // namespace vrn::testing
