#pragma once

#include <QFont>
#include <QString>

#include <utility>

class QAction;
class QMenu;

namespace vrn {

// A user's text (an alternative's name, a window's caption) as the items of a menu show it: every
// character as typed, and no wider than a user's text may show on the menu's screen. A shortened
// text ends in "…" and shows whole (as plainToolTip shows it) in the tool tip of the item where the
// pointer rests, so that a long name never makes the menu wider than the screen.
//
// The text is shortened once for the menu's font and room and kept, and its tool tip is laid out
// only when it shows: a menu listed anew at every redraw measures a long name again only when it
// or the menu changed.
class MenuItemText {
public:
    // Where a text too wide is shortened: at its end, or, for a file's path, at its start so
    // that its file name and the folders nearest to it stay (elidedPath).
    enum class Cut { AtEnd, PathAtStart };

    MenuItemText() = default;
    explicit MenuItemText(QString whole, Cut cut = Cut::AtEnd)
        : whole_(std::move(whole)), cut_(cut) {}

    const QString& whole() const { return whole_; }
    // The text as an item of `menu` shows it, before its ampersands are made literal.
    const QString& shownIn(const QMenu& menu);

private:
    QString whole_;
    Cut cut_ = Cut::AtEnd;
    QString shown_;
    // What `shown_` was shortened for; a negative room: not yet.
    QFont font_;
    qreal room_ = -1;
};

// `item` of `menu` shows `text` after `prefix` (which may mark a shortcut key).
void showInMenuItem(QAction& item, QMenu& menu, MenuItemText& text, const QString& prefix = {});
// The same for a text shown once.
void showInMenuItem(QAction& item, QMenu& menu, const QString& text, const QString& prefix = {});
// The same for a file's path (or a window's caption), shown once and shortened as a path.
void showPathInMenuItem(QAction& item, QMenu& menu, const QString& path,
                        const QString& prefix = {});

}  // namespace vrn
