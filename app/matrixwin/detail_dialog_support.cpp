/*
 * Helpers shared by the detail dialogs: choosing a colour and showing it on a button that keeps it
 * as an OLE value, building the description and discussion boxes, falling back to the program's
 * default colour, and opening the discussion text in a browser.
 */
#include "app/matrixwin/detail_dialog_support.h"

#include "app/common/kept_line_edit.h"
#include "app/matrixwin/kept_text_edit.h"
#include "app/matrixwin/vrn_main.h"
#include "platform/browser_launcher.h"
#include "platform/ole_color.h"
#include "platform/prompt.h"

#include <QAbstractButton>
#include <QString>

namespace vrn {

namespace {

// Shorter texts are taken for typing slips, not links.
constexpr qsizetype kShortestLink = 3;
// Room above and below the description's text lines, in pixels.
constexpr int kDescriptionPadding = 8;

}  // namespace

qint32 chooseNewColor(Prompt& prompt, qint32 current) {
    const auto chosen = prompt.chooseColor(QStringLiteral("Choose new color"),
                                           colorFromOle(current), ColorDialogFlags::RgbInit);
    // A cancelled colour dialog keeps the current colour.
    return chosen ? oleFromColor(*chosen) : current;
}

void showButtonColor(QAbstractButton& button, qint32 ole) {
    // The OLE value is kept on the button as its "BackColor" property, which buttonColor reads
    // back. The style sheet only shows it, and an invalid colour clears the style.
    button.setProperty("BackColor", ole);
    const QColor color = colorFromOle(ole);
    button.setStyleSheet(color.isValid() ? QStringLiteral("background-color: %1").arg(color.name())
                                         : QString());
}

qint32 buttonColor(const QAbstractButton& button) {
    return button.property("BackColor").toInt();
}

KeptTextEdit* newDescriptionBox(QWidget* owner, int lines) {
    auto* box = new KeptTextEdit(owner);
    box->setObjectName(QStringLiteral("txtDescription"));
    // Height for `lines` text lines plus the frame on both sides plus padding. For example, a
    // 16-pixel line spacing, 4 lines and a 1-pixel frame give 64 + 2 + 8 = 74.
    box->setFixedHeight(box->fontMetrics().lineSpacing() * lines + 2 * box->frameWidth() +
                        kDescriptionPadding);
    return box;
}

KeptLineEdit* newDiscussionBox(QWidget* owner, bool opensOnDoubleClick) {
    auto* box = new KeptLineEdit(owner);
    box->setObjectName(QStringLiteral("txtDiscussion"));
    if (opensOnDoubleClick) {
        box->setToolTip(QStringLiteral("Double-click to open the link"));
    }
    return box;
}

qint32 colorOrDefault(const VrnMain& program, qint32 color) {
    // Zero means the item has no colour of its own, so the program's current default colour shows.
    return color != 0 ? color : program.Current_Default_Color;
}

void openDiscussion(const DetailDialogServices& services, const QString& text) {
    // Texts of 0 to 2 characters open nothing.
    if (text.size() < kShortestLink) {
        return;
    }
    BrowserLauncher(services.starter, services.prompt)
        .openInBrowser(text, services.program.prefs.Browser_Path);
}

}  // namespace vrn
