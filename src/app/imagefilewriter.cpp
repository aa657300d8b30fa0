#include "app/imagefilewriter.h"

#include "app/bmpwithalpha.h"
#include "pages/gallery/picturemetadata.h"
#include "tools/filereplacement.h"

#include <QBuffer>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

namespace ImageFileWriter {

namespace {

// What the format's writer is given. JPEG keeps no transparency: its writer
// would take the colours of premultiplied pixels as they are, darkened by
// their alpha, so it gets the picture flattened as the save shows it, the
// alpha dropped.
QImage storable(const QImage &image, const QByteArray &format)
{
    if ((format == "jpeg" || format == "jpg") && image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    return image;
}

} // namespace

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
    const QByteArray name = formatFor(path, format);
    QImageWriter writer(file.device(), name);
    writer.setQuality(quality);
    if (!writer.write(storable(image, name))) {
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
    // Over its own file a picture with transparency keeps it, also in a BMP.
    if (name == "bmp" && BmpWithAlpha::isTranslucent(image)) {
        const QByteArray bmp = BmpWithAlpha::encode(image);
        if (bmp.isEmpty()) {
            *errorString = QStringLiteral("Недостаточно памяти, чтобы выполнить это действие.");
            return false;
        }
        return FileReplacement::write(path, bmp, errorString);
    }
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
    if (!writer.write(storable(image, name))) {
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
