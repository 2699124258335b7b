#pragma once

#include <QRect>
#include <QStringList>

class QWidget;

namespace vrn::testing {

// The lines of text `widget` paints within `area` (its own coordinates; its children left out),
// as its paint engine receives them: the runs of one baseline joined, top to bottom, and a line
// drawn again just below itself (a shadow) once.
QStringList paintedLines(QWidget& widget, const QRect& area);

}  // namespace vrn::testing
