#include "app/imagefilereader.h"

#include "app/heifpicturereader.h"

#include <QFile>
#include <QImageReader>

#include <turbojpeg.h>

#include <cstring>

namespace ImageFileReader {

namespace {

// What the markers before the first scan say: whether Qt's reader would
// give more than the pixels (a profile, a comment, a turn), and the density.
struct Header
{
    bool plain = true;
    int densityUnit = 0;
    int xDensity = 0;
    int yDensity = 0;
};

Header readHeader(const uchar *data, qint64 size)
{
    Header header;
    qint64 at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF)
            return Header { false };
        const uchar marker = data[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            break;
        const int length = (data[at + 2] << 8) | data[at + 3];
        const uchar *body = data + at + 4;
        const qint64 bodySize = length - 2;
        if (length < 2 || at + 2 + length > size)
            return Header { false };
        if (marker == 0xE0 && bodySize >= 12 && std::memcmp(body, "JFIF\0", 5) == 0) {
            header.densityUnit = body[7];
            header.xDensity = (body[8] << 8) | body[9];
            header.yDensity = (body[10] << 8) | body[11];
        } else if (marker == 0xFE) {
            header.plain = false;
        } else if (marker == 0xE2 && bodySize >= 12 && std::memcmp(body, "ICC_PROFILE\0", 12) == 0) {
            header.plain = false;
        } else if (marker == 0xE1 && bodySize >= 6 && std::memcmp(body, "Exif\0\0", 6) == 0) {
            // The orientation is left to Qt's reader, which turns the picture.
            const uchar *tiff = body + 6;
            const qint64 tiffSize = bodySize - 6;
            if (tiffSize < 8)
                return Header { false };
            const bool little = tiff[0] == 'I';
            auto u16 = [&](qint64 o) { return little ? tiff[o] | (tiff[o + 1] << 8) : (tiff[o] << 8) | tiff[o + 1]; };
            auto u32 = [&](qint64 o) {
                return little ? quint32(tiff[o]) | (quint32(tiff[o + 1]) << 8) | (quint32(tiff[o + 2]) << 16) | (quint32(tiff[o + 3]) << 24)
                              : (quint32(tiff[o]) << 24) | (quint32(tiff[o + 1]) << 16) | (quint32(tiff[o + 2]) << 8) | quint32(tiff[o + 3]);
            };
            const qint64 ifd = u32(4);
            if (ifd + 2 > tiffSize)
                return Header { false };
            const int count = u16(ifd);
            for (int i = 0; i < count; ++i) {
                const qint64 entry = ifd + 2 + qint64(i) * 12;
                if (entry + 12 > tiffSize)
                    return Header { false };
                if (u16(entry) == 0x0112 && u16(entry + 8) > 1)
                    return Header { false };
            }
        }
        at += 2 + length;
    }
    return header;
}

// A JPEG file decoded by TurboJPEG straight into the picture's pixels: the
// same pixels as Qt's reader gives, without its reading in small pieces and
// its row-by-row conversion. Only for what that reader would give as it is:
// a colour picture with no orientation to apply, no colour profile and no
// comment; any other file gives a null picture and is left to Qt's reader.
QImage readJpegFast(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    const qint64 size = file.size();
    const uchar *data = size > 4 ? file.map(0, size) : nullptr;
    if (!data || data[0] != 0xFF || data[1] != 0xD8)
        return QImage();
    const Header header = readHeader(data, size);
    if (!header.plain)
        return QImage();
    tjhandle handle = tjInitDecompress();
    if (!handle)
        return QImage();
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    QImage image;
    if (tjDecompressHeader3(handle, data, static_cast<unsigned long>(size), &width, &height, &subsampling, &colorspace) == 0
        && (colorspace == TJCS_YCbCr || colorspace == TJCS_RGB) && width > 0 && height > 0) {
        image = QImage(width, height, QImage::Format_RGB32);
        if (!image.isNull()
            && tjDecompress2(handle, data, static_cast<unsigned long>(size), image.bits(), width, int(image.bytesPerLine()),
                             height, TJPF_BGRX, 0) != 0)
            image = QImage();
    }
    tjDestroy(handle);
    if (image.isNull())
        return image;
    // As Qt's reader takes the density.
    if (header.densityUnit == 1) {
        image.setDotsPerMeterX(int(100. * header.xDensity / 2.54));
        image.setDotsPerMeterY(int(100. * header.yDensity / 2.54));
    } else if (header.densityUnit == 2) {
        image.setDotsPerMeterX(int(100. * header.xDensity));
        image.setDotsPerMeterY(int(100. * header.yDensity));
    }
    return image;
}

} // namespace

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
    if (reader.format() == "jpeg") {
        const QImage fast = readJpegFast(path);
        if (!fast.isNull())
            return fast;
    }
    return reader.read();
}

} // namespace ImageFileReader
