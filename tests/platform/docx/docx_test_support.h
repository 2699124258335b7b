#pragma once

#include <QBuffer>
#include <QImage>
#include <string>

namespace vrn::testing {

// A PNG picture of `width` by `height` pixels: blue with a red band across the middle.
inline std::string PngPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 80, 200));
    for (int y = height / 3; y < 2 * height / 3; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(220, 30, 30));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

}  // namespace vrn::testing
