#include "app/imagefilereader.h"

#include <QImageReader>

namespace ImageFileReader {

bool withinPixelLimit(QImageReader &reader)
{
    const QSize size = reader.size();
    return !size.isValid() || qint64(size.width()) * size.height() <= MaxPixels;
}

QImage read(const QString &path)
{
    QImageReader reader(path, QByteArray());
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return QImage();
    if (!withinPixelLimit(reader))
        return QImage();
    return reader.read();
}

} // namespace ImageFileReader
