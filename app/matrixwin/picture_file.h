#pragma once

#include <QImage>
#include <QString>

namespace vrn {

// The picture in the file `path`; a null image when there is none, it cannot be read or it is no
// picture. Only a plain file is read: a named pipe or a device at the name is not waited on.
QImage readPictureFile(const QString& path);

}  // namespace vrn
