#pragma once

#include <QProxyStyle>

namespace vrn {

// The application's style, but for the title bar of a matrix window's frame: its caption, a
// file's path, is shortened as the Window menu shortens it (elidedPath), so that the folders
// nearest to the file name stay where Qt would cut the path at its end. The caption itself stays
// whole.
class MatrixTitleStyle : public QProxyStyle {
public:
    MatrixTitleStyle();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};

}  // namespace vrn
