#include "app/imagefilewriter.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace ImageFileWriter {

QByteArray formatFor(const QString &path, const char *format)
{
    if (format && *format)
        return QByteArray(format).toLower();
    return QFileInfo(path).suffix().toLower().toLatin1();
}

bool canWrite(const QByteArray &format)
{
    return !format.isEmpty() && QImageWriter::supportedImageFormats().contains(format);
}

bool write(const QImage &image, const QString &path, const char *format, int quality, QString *errorString)
{
    const QByteArray name = formatFor(path, format);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *errorString = file.errorString();
        return false;
    }
    QImageWriter writer(&file, name);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        // A device error says more than the writer's generic text.
        *errorString = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *errorString = file.errorString();
        return false;
    }
    return true;
}

} // namespace ImageFileWriter
