/*
 * Fits user texts into menu items. MenuItemText shortens a text for a menu's font and room, and
 * keeps the result. showInMenuItem puts that result in the item; when the text was cut, it also
 * stores the whole text as a property of the item. A WholeTextTips filter, one per menu, reads
 * that property and shows the whole text as the tool tip of the item under the pointer. The filter
 * is a child of the menu, and showWholeTextTips finds it again by its object name.
 */
#include "app/common/menu_item_text.h"

#include <QAction>
#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMenu>
#include <QObject>
#include <QToolTip>
#include <QVariant>

#include "app/common/literal_text.h"
#include "platform/user_text.h"

namespace vrn {

namespace {

// The whole text of an item that shows it shortened.
constexpr char kWholeTextProperty[] = "vrnWholeText";
// showWholeTextTips looks for this object name among the menu's direct children, so repeated calls
// install only one filter per menu.
constexpr char kWholeTextTipsName[] = "vrnWholeTextTips";

// Shows the whole text of the shortened item the pointer rests on as its tool tip; other items'
// tips are the menu's own to show.
class WholeTextTips : public QObject {
public:
    explicit WholeTextTips(QMenu& menu) : QObject(&menu), menu_(menu) {
        setObjectName(QLatin1String(kWholeTextTipsName));
        menu.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Acts only on tool tip events of this menu, and only while the menu shows tool tips at
        // all.
        if (watched == &menu_ && event->type() == QEvent::ToolTip && menu_.toolTipsVisible()) {
            const auto* help = static_cast<const QHelpEvent*>(event);
            QAction* item = menu_.actionAt(help->pos());
            const QString whole =
                item != nullptr ? item->property(kWholeTextProperty).toString() : QString();
            // An empty property means the item shows whole, or no item is under the pointer; the
            // event then goes on to the menu's own handling. Returning true consumes it.
            if (!whole.isEmpty()) {
                QToolTip::showText(help->globalPos(), plainToolTip(whole, menu_.screen()), &menu_,
                                   menu_.actionGeometry(item));
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMenu& menu_;
};

void showWholeTextTips(QMenu& menu) {
    if (menu.findChild<QObject*>(QLatin1String(kWholeTextTipsName), Qt::FindDirectChildrenOnly) ==
        nullptr) {
        new WholeTextTips(menu);  // owned by the menu
    }
}

}  // namespace

// Measures the room every time, but elides again only when the room or the menu's font differs
// from the last elision. Otherwise it returns the kept text.
const QString& MenuItemText::shownIn(const QMenu& menu) {
    const QFontMetricsF metrics(menu.font());
    const qreal room = userTextRoom(metrics, menu.screen()).width;
    if (room != room_ || menu.font() != font_) {
        shown_ = cut_ == Cut::AtEnd ? elidedLine(metrics, whole_, room)
                                    : elidedPath(metrics, whole_, room);
        font_ = menu.font();
        room_ = room;
    }
    return shown_;
}

void showInMenuItem(QAction& item, QMenu& menu, MenuItemText& text, const QString& prefix) {
    const QString& shown = text.shownIn(menu);
    item.setText(prefix + literalAmpersands(shown));
    // Clears any earlier tip. The whole text goes into the property instead, and only when the
    // shown text was cut; a whole text clears the property.
    item.setToolTip(QString());
    // The tool tip is laid out when it shows (WholeTextTips).
    item.setProperty(kWholeTextProperty,
                     shown == text.whole() ? QVariant() : QVariant(text.whole()));
    // Installs the menu's filter on first use only.
    showWholeTextTips(menu);
}

void showInMenuItem(QAction& item, QMenu& menu, const QString& text, const QString& prefix) {
    // A temporary holder, so this text is elided afresh on every call and nothing is kept.
    MenuItemText once(text);
    showInMenuItem(item, menu, once, prefix);
}

void showPathInMenuItem(QAction& item, QMenu& menu, const QString& path, const QString& prefix) {
    MenuItemText once(path, MenuItemText::Cut::PathAtStart);
    showInMenuItem(item, menu, once, prefix);
}

}  // namespace vrn
