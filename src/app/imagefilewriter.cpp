#include "app/imagefilewriter.h"

#include "pages/gallery/picturemetadata.h"
#include "tools/filereplacement.h"

#include <QBuffer>
#include <QFile>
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

bool savesAsNewFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QByteArray format = formatFor(path, nullptr);
    return !(format == "bmp" || format == "jpg" || format == "jpeg" || format == "png") || !canWrite(format);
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

bool writeKeepingMetadata(const QImage &image, const QString &path, const char *format, int quality,
                          QString *errorString)
{
    const QByteArray name = formatFor(path, format);
    if (name != "jpeg" && name != "jpg" && name != "png")
        return write(image, path, format, quality, errorString);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return write(image, path, format, quality, errorString);
    const QByteArray original = file.readAll();
    file.close();

    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, name);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        *errorString = writer.errorString();
        return false;
    }
    buffer.close();
    // Metadata that cannot be read or written costs the user less than the
    // save itself: the picture is then written alone.
    PictureMetadata::carryOverUpright(original, &encoded);
    return FileReplacement::write(path, encoded, errorString);
}

} // namespace ImageFileWriter
