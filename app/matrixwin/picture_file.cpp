/*
 * Reads the whole plain file into memory and lets QImage detect its format; a read error yields a
 * null image.
 */
#include "app/matrixwin/picture_file.h"

#include "model/file/plain_file_buffer.h"

#include <QByteArray>
#include <QFile>

#include <string>
#include <system_error>

namespace vrn {

QImage readPictureFile(const QString& path) {
    std::string bytes;
    try {
        bytes = ReadPlainFile(QFile::encodeName(path).toStdString());
    } catch (const std::system_error&) {
        return {};
    }
    return QImage::fromData(QByteArray::fromStdString(bytes));
}

}  // namespace vrn
