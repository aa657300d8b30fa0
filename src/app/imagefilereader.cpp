#include "app/imagefilereader.h"

#include <QImageReader>

namespace ImageFileReader {

QImage read(const QString &path)
{
    QImageReader reader(path, QByteArray());
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return QImage();
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > MaxPixels)
        return QImage();
    return reader.read();
}

} // namespace ImageFileReader
