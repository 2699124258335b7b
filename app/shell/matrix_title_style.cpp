#include "app/shell/matrix_title_style.h"

#include "app/matrixwin/frm_matrix.h"
#include "platform/user_text.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMdiSubWindow>
#include <QPainter>
#include <QStyleOptionTitleBar>

namespace vrn {

namespace {

// What a style keeps free of text in the title bar's label (Fusion's 14 pixels).
constexpr int kLabelMarginPixels = 14;

}  // namespace

MatrixTitleStyle::MatrixTitleStyle() : QProxyStyle(QApplication::style()->name()) {}

void MatrixTitleStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
    const auto* frame = qobject_cast<const QMdiSubWindow*>(widget);
    const auto* window =
        frame != nullptr ? qobject_cast<const frmMatrix*>(frame->widget()) : nullptr;
    if (control != CC_TitleBar || bar == nullptr || window == nullptr || bar->text.isEmpty()) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Measured bold, as some styles draw a title: the style then finds nothing more to cut.
    QFont font = painter->font();
    font.setBold(true);
    const int room = subControlRect(CC_TitleBar, bar, SC_TitleBarLabel, widget).width();
    QStyleOptionTitleBar shown = *bar;
    shown.text = elidedPath(QFontMetricsF(font), window->Caption(), room - kLabelMarginPixels);
    QProxyStyle::drawComplexControl(control, &shown, painter, widget);
}

}  // namespace vrn
