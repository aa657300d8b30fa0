/*
 * Makes the gallery tests' pictures and judges the colours read back from them. Painted images go
 * through Qt's writers. The oriented JPEG is encoded by Qt into memory and gets an EXIF segment
 * spliced in before it reaches the disk, while the PNG and the GIF are put together byte by byte.
 * A GIF frame goes from frameData() through CodeWriter into length-prefixed blocks. The functions
 * share no state, so they can be called in any order.
 */
#include "testpictures.h"

#include "../../../reliability/brokenpictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>

namespace {

// Low byte first, as GIF and the "II" form of TIFF want it: 300 (0x012c) goes out as 2c 01. Bits
// above the sixteenth are lost.
void appendLe16(QByteArray &out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// LZW codes of 3 bits, packed from the lowest bit up.
class CodeWriter
{
public:
    // The new code goes above the bits still waiting. Fewer than 8 wait between calls, so the
    // shift stays within 32 bits. Codes 4, 1, 1 make 4 + 8 + 64 = 0x4c and leave one bit over.
    void put(int code)
    {
        m_bits |= quint32(code) << m_count;
        m_count += 3;
        while (m_count >= 8) {
            m_bytes.append(char(m_bits & 0xff));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    QByteArray finish()
    {
        // Pads the last byte with zero bits. Call it once, at the end: the count is not reset, so
        // a second call would append that byte again.
        if (m_count > 0)
            m_bytes.append(char(m_bits & 0xff));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_bits = 0;
    int m_count = 0;
};

// With a clear code before every two literals the decoder's table never
// grows past 3-bit codes, so no real compression is needed.
QByteArray frameData(int pixels, int index)
{
    // A minimum code size of 2 makes 0 to 3 the colours, which puts clear at 4 and end at 5. An
    // index above 3 would be taken for one of these.
    const int clear = 4, end = 5;
    CodeWriter codes;
    for (int i = 0; i < pixels; i += 2) {
        codes.put(clear);
        codes.put(index);
        // An odd count leaves one literal in the last group: 3 pixels give clear, i, i, clear, i,
        // end, 18 bits in 3 bytes.
        if (i + 1 < pixels)
            codes.put(index);
    }
    codes.put(end);
    const QByteArray stream = codes.finish();
    QByteArray blocks;
    blocks.append(char(2)); // minimum code size
    // A block's length is a single byte, so 600 bytes go out as 255, 255 and 90. The zero length
    // after the loop ends the data.
    for (int at = 0; at < stream.size(); at += 255) {
        const QByteArray chunk = stream.mid(at, 255);
        blocks.append(char(chunk.size()));
        blocks.append(chunk);
    }
    blocks.append(char(0));
    return blocks;
}

} // namespace

namespace TestPictures {

QImage halves(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    // Blue takes the odd column: a width of 5 gives 2 red and 3 blue. A new QImage is
    // uninitialised, so the two must cover it all.
    painter.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), Qt::blue);
    return image;
}

QImage gradient(const QSize &size, int hue)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sweep(0, 0, size.width(), size.height());
    // Hues wrap round the circle: 330 sweeps to 30, with the disc at 150.
    sweep.setColorAt(0, QColor::fromHsv(hue % 360, 200, 240));
    sweep.setColorAt(1, QColor::fromHsv((hue + 60) % 360, 230, 120));
    painter.fillRect(image.rect(), sweep);
    painter.setBrush(QColor::fromHsv((hue + 180) % 360, 120, 250));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(size.width() * 0.65, size.height() * 0.4), size.height() * 0.22,
                        size.height() * 0.22);
    return image;
}

bool write(const QString &path, const QImage &image, int quality)
{
    QImageWriter writer(path);
    writer.setQuality(quality);
    return writer.write(image);
}

bool write(const QString &path, const QSize &size)
{
    return write(path, halves(size));
}

bool writeOrientedJpeg(const QString &path, const QImage &image, int orientation)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 95))
        return false;

    // TIFF header, one IFD entry: orientation (0x0112), SHORT, count 1.
    QByteArray exif("Exif\0\0", 6);
    exif.append("II*\0", 4);
    exif.append("\x08\0\0\0", 4);
    exif.append("\x01\0", 2);
    exif.append("\x12\x01\x03\0\x01\0\0\0", 8);
    appendLe16(exif, orientation);
    // A SHORT fills half of the entry's four-byte value field; these zeros fill the rest. The four
    // after them say that no other IFD follows.
    exif.append("\0\0", 2);
    exif.append("\0\0\0\0", 4);

    QByteArray segment("\xff\xe1", 2);
    // The length counts its own two bytes but not the marker: 32 bytes of EXIF give 34.
    const int length = exif.size() + 2;
    segment.append(char(length >> 8));
    segment.append(char(length & 0xff));
    segment.append(exif);

    // After the start marker and the JFIF segment the writer puts first.
    int at = 2;
    if (uchar(jpeg.at(2)) == 0xff && uchar(jpeg.at(3)) == 0xe0)
        at = 4 + ((uchar(jpeg.at(4)) << 8) | uchar(jpeg.at(5)));
    jpeg.insert(at, segment);

    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size();
}

bool writeBlackPng(const QString &path, const QSize &size)
{
    // The length leaves out the four bytes of the type, but the checksum covers them: IEND has
    // length 0 and still a CRC.
    const auto chunk = [](const QByteArray &typeAndData) {
        QByteArray out(4, '\0');
        qToBigEndian(quint32(typeAndData.size() - 4), out.data());
        QByteArray crc(4, '\0');
        qToBigEndian(BrokenPictures::pngCrc(typeAndData), crc.data());
        return out + typeAndData + crc;
    };
    QByteArray fields(13, '\0');
    qToBigEndian(quint32(size.width()), fields.data());
    qToBigEndian(quint32(size.height()), fields.data() + 4);
    fields[8] = 1; // bit depth
    fields[9] = 0; // grey
    // Each row: filter byte 0, then its bits, all 0: black.
    const qint64 rowBytes = 1 + (size.width() + 7) / 8;
    const QByteArray rows(int(rowBytes * size.height()), '\0');
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("\x89PNG\r\n\x1a\n", 8);
    file.write(chunk(QByteArray("IHDR") + fields));
    // qCompress puts the length before the zlib stream.
    file.write(chunk(QByteArray("IDAT") + qCompress(rows, 9).mid(4)));
    file.write(chunk(QByteArray("IEND")));
    return file.error() == QFile::NoError;
}

bool writeGif(const QString &path, const QSize &size, const QList<QColor> &colours,
              const QList<int> &centiseconds)
{
    QByteArray gif("GIF89a");
    appendLe16(gif, size.width());
    appendLe16(gif, size.height());
    gif.append(char(0xf1)); // global table of 4 colours
    gif.append(char(0));
    gif.append(char(0));
    for (int i = 0; i < 4; ++i) {
        // The header promises four colours, so missing ones are filled with black.
        const QColor c = colours.value(i, Qt::black);
        gif.append(char(c.red()));
        gif.append(char(c.green()));
        gif.append(char(c.blue()));
    }
    gif.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\0\0\0", 19);
    // Frame n is painted with table entry n, which is why colours past the fourth get no frame.
    for (int frame = 0; frame < colours.size() && frame < 4; ++frame) {
        gif.append("\x21\xf9\x04\x00", 4);
        appendLe16(gif, centiseconds.value(frame));
        gif.append("\0\0", 2);
        gif.append(char(0x2c));
        appendLe16(gif, 0);
        appendLe16(gif, 0);
        appendLe16(gif, size.width());
        appendLe16(gif, size.height());
        gif.append(char(0));
        gif.append(frameData(size.width() * size.height(), frame));
    }
    gif.append(char(0x3b));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(gif) == gif.size();
}

bool isRed(const QColor &c)
{
    return c.red() > 200 && c.green() < 70 && c.blue() < 70;
}

bool isBlue(const QColor &c)
{
    return c.blue() > 200 && c.red() < 70 && c.green() < 70;
}

QColor upperColour(const QImage &image)
{
    // A quarter turn puts the colours of halves() one above the other; in a picture 100 high, rows
    // 25 and 75 tell which is on top.
    return image.pixelColor(image.width() / 2, image.height() / 4);
}

QColor lowerColour(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() * 3 / 4);
}

} // namespace TestPictures
