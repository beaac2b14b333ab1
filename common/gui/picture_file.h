// A picture written as a file whole or not at all, through the one writer.
#pragma once

#include <QImage>
#include <QString>

#include <string>

namespace quelda {

// Writes `picture` as the file `path` in `format` ("BMP", "PNG"; none: the
// format the name's extension gives): encoded first, then replaced whole, so
// that a failure (a full disk) keeps the earlier file. Empty on success, else
// the reason.
std::string SavePictureWhole(const QImage& picture, const QString& path, const char* format = nullptr);

}  // namespace quelda
