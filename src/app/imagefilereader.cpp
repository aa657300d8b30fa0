#include "app/imagefilereader.h"

#include "app/heifpicturereader.h"

#include <QImageReader>

namespace ImageFileReader {

bool withinPixelLimit(QImageReader &reader)
{
    return withinPixelLimit(reader.size());
}

bool withinPixelLimit(const QSize &size)
{
    return !size.isValid() || qint64(size.width()) * size.height() <= MaxPixels;
}

QSize sizeOverLimit(const QString &path)
{
    QImageReader reader(path, QByteArray());
    if (withinPixelLimit(reader))
        return QSize();
    return reader.size();
}

QString overLimitText(const QSize &size)
{
    return QStringLiteral("Изображение слишком большое: %1 x %2 пикселей.\n"
                          "Открыть можно изображение не больше %3 мегапикселей (%4 x %4).")
        .arg(size.width())
        .arg(size.height())
        .arg(MaxPixels / 1000000)
        .arg(MaxSide);
}

QImage read(const QString &path)
{
    if (HeifPictureReader::reads(path)) {
        const HeifPictureReader heif(path);
        return withinPixelLimit(heif.claimedSize()) ? heif.read() : QImage();
    }
    QImageReader reader(path, QByteArray());
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return QImage();
    if (!withinPixelLimit(reader))
        return QImage();
    return reader.read();
}

} // namespace ImageFileReader
