#include "app/imagefilewriter.h"

#include "tools/filereplacement.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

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
    FileReplacement file(path);
    if (!file.open()) {
        *errorString = file.errorString();
        return false;
    }
    QImageWriter writer(file.device(), formatFor(path, format));
    writer.setQuality(quality);
    if (!writer.write(image)) {
        // A device error says more than the writer's generic text.
        *errorString = file.device()->error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
        return false;
    }
    if (!file.commit()) {
        *errorString = file.errorString();
        return false;
    }
    return true;
}

} // namespace ImageFileWriter
