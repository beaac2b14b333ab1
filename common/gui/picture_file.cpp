/*
 * Encodes the picture into memory and only then hands the finished bytes to the file writer, so an
 * encoding failure returns before the writer is called.
 */
#include "common/gui/picture_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <string_view>

#include "engines/common/whole_file.h"

namespace quelda {

std::string SavePictureWhole(const QImage& picture, const QString& path, const char* format) {
  // Kept in a local because save() reads its characters; "plot.bmp" gives "BMP".
  const QByteArray suffix = QFileInfo(path).suffix().toUpper().toLatin1();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, format ? format : suffix.constData()))
    return "the picture could not be saved";
  return engine::ReplaceFileWhole(path.toStdString(),
                                  std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace quelda
