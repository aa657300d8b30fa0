/*
 * Lays out a 32-bit BMP by hand: encode() converts the picture to straight ARGB, works out the
 * sizes, then fills one preallocated array through a cursor that put16() and put32() move forward.
 * Fields must therefore be written in file order and without gaps. isTranslucent() is a separate
 * test for whether a picture has any transparency to keep.
 */
#include "app/bmpwithalpha.h"

#include <QImage>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace BmpWithAlpha {

namespace {

// The pixels start at byte 14 + 108 = 122, so the fields written by encode() must fill exactly
// these two sizes.
constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 108;
constexpr quint16 Bits = 32;
constexpr quint32 BitFields = 3;

void put16(char *&at, quint16 value)
{
    qToLittleEndian(value, at);
    at += 2;
}

void put32(char *&at, quint32 value)
{
    qToLittleEndian(value, at);
    at += 4;
}

} // namespace

bool isTranslucent(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = pixels.height() - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return true;
        }
    }
    return false;
}

QByteArray encode(const QImage &image)
{
    // Straight, not premultiplied, colours: the format's alpha is a mask of its own.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    if (pixels.isNull())
        return QByteArray();
    // Four bytes a pixel make each row a multiple of four, so BMP's row padding is not needed. The
    // sums are 64-bit to catch oversized pictures: 30000 x 20000 pixels need 2,400,000,122 bytes,
    // more than an int holds, and give an empty result.
    const qint64 rowBytes = qint64(pixels.width()) * 4;
    const qint64 dataBytes = rowBytes * pixels.height();
    const qint64 fileBytes = FileHeaderSize + InfoHeaderSize + dataBytes;
    if (fileBytes > std::numeric_limits<int>::max())
        return QByteArray();
    QByteArray file(int(fileBytes), Qt::Uninitialized);
    if (file.size() != fileBytes)
        return QByteArray();

    char *at = file.data();
    *at++ = 'B';
    *at++ = 'M';
    put32(at, quint32(fileBytes));
    put32(at, 0);
    put32(at, FileHeaderSize + InfoHeaderSize);

    put32(at, InfoHeaderSize);
    put32(at, quint32(pixels.width()));
    // Rows from the bottom up, as every reader takes them.
    put32(at, quint32(pixels.height()));
    put16(at, 1);
    put16(at, Bits);
    put32(at, BitFields);
    put32(at, quint32(dataBytes));
    // 72 dots per inch, in dots per metre.
    put32(at, 2835);
    put32(at, 2835);
    put32(at, 0);
    put32(at, 0);
    put32(at, 0x00ff0000);
    put32(at, 0x0000ff00);
    put32(at, 0x000000ff);
    put32(at, 0xff000000);
    // The colour space: sRGB ('sRGB'), no end points or gamma curves.
    put32(at, 0x73524742);
    // Fills up the 108-byte header: 60 bytes of it are written, leaving 36 for the end points and
    // 12 for the gamma values.
    std::memset(at, 0, 36 + 12);
    at += 36 + 12;

    for (int y = pixels.height() - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        // An opaque red pixel, 0xffff0000, is stored as 00 00 ff ff, which the masks above turn
        // back into red and alpha.
        for (int x = 0; x < pixels.width(); ++x)
            put32(at, line[x]);
    }
    return file;
}

} // namespace BmpWithAlpha
