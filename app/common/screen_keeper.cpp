#include "app/common/screen_keeper.h"

#include <QEvent>
#include <QObject>
#include <QRect>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vrn {

namespace {

// `at` moved as little as it takes to bring `length` from it within [start, start + room).
int within(int at, int length, int start, int room) {
    return std::max(start, std::min(at, start + room - length));
}

void moveWithinScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    const QPoint kept(within(frame.x(), frame.width(), available.x(), available.width()),
                      within(frame.y(), frame.height(), available.y(), available.height()));
    if (kept != frame.topLeft()) {
        // A window's position is its frame's.
        window.move(kept);
    }
}

// Watches the window it belongs to: a resize of the shown window that makes it larger.
class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Resize && window_.isVisible()) {
            const auto* resize = static_cast<const QResizeEvent*>(event);
            if (resize->size().width() > resize->oldSize().width() ||
                resize->size().height() > resize->oldSize().height()) {
                moveWithinScreen(window_);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
};

}  // namespace

void keepWithinScreen(QWidget& window) {
    new ScreenKeeper(window);  // owned by the window
}

}  // namespace vrn
