#pragma once

// A generated folder of pictures no decoder can read: empty files, files cut
// short, files with their bytes scrambled after a valid signature, and
// headers that claim huge dimensions over little or no data. Made from a
// fixed seed, so every run sees the same files.

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QStringList>
#include <QtEndian>

namespace BrokenPictures {

// The checksum of PNG chunks (CRC-32, polynomial 0xEDB88320).
inline quint32 pngCrc(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

inline QByteArray encoded(const char *format, int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    QRandomGenerator random(seed);
    image.fill(QColor::fromRgb(random.generate()));
    QPainter painter(&image);
    for (int i = 0; i < 12; ++i)
        painter.fillRect(random.bounded(width), random.bounded(height), 1 + random.bounded(width),
                         1 + random.bounded(height), QColor::fromRgba(random.generate()));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A PNG whose header chunk claims width x height, its checksum right, so the
// decoder believes it; then a few bytes of image data or none.
inline QByteArray lyingPng(quint32 width, quint32 height, int dataBytes, quint32 seed)
{
    QByteArray ihdr("IHDR");
    QByteArray fields(13, '\0');
    qToBigEndian(width, fields.data());
    qToBigEndian(height, fields.data() + 4);
    fields[8] = 8; // bit depth
    fields[9] = 6; // RGBA
    ihdr += fields;
    const auto chunk = [](const QByteArray &typeAndData) {
        QByteArray out(4, '\0');
        qToBigEndian(quint32(typeAndData.size() - 4), out.data());
        QByteArray crc(4, '\0');
        qToBigEndian(pngCrc(typeAndData), crc.data());
        return out + typeAndData + crc;
    };
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    out += chunk(ihdr);
    if (dataBytes > 0) {
        QByteArray raw(dataBytes, '\0');
        QRandomGenerator random(seed);
        for (char &c : raw)
            c = char(random.bounded(256));
        out += chunk(QByteArray("IDAT") + qCompress(raw).mid(4));
    }
    return out;
}

// A real JPEG with its frame header's dimensions rewritten, its data cut.
inline QByteArray lyingJpeg(quint16 width, quint16 height, double keep, quint32 seed)
{
    QByteArray bytes = encoded("JPEG", 64, 48, seed);
    const int sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof >= 0) {
        qToBigEndian(height, bytes.data() + sof + 5);
        qToBigEndian(width, bytes.data() + sof + 7);
    }
    return bytes.left(sof + 20 + int((bytes.size() - sof - 20) * keep));
}

// GIF logical screen and image descriptor both claiming width x height.
inline QByteArray lyingGif(quint16 width, quint16 height, quint32 seed)
{
    QByteArray out("GIF89a");
    QByteArray screen(7, '\0');
    qToLittleEndian(width, screen.data());
    qToLittleEndian(height, screen.data() + 2);
    screen[4] = char(0x80); // a global table of two colours
    out += screen;
    out += QByteArray("\0\0\0\xff\xff\xff", 6);
    QByteArray descriptor(10, '\0');
    descriptor[0] = ',';
    qToLittleEndian(width, descriptor.data() + 5);
    qToLittleEndian(height, descriptor.data() + 7);
    out += descriptor;
    out += char(2);
    QRandomGenerator random(seed);
    for (int i = 0; i < 3; ++i) {
        out += char(200);
        for (int j = 0; j < 200; ++j)
            out += char(random.bounded(256));
    }
    return out;
}

// A BMP header claiming width x height at 32 bits, with a little data.
inline QByteArray lyingBmp(qint32 width, qint32 height, quint32 seed)
{
    QByteArray out(54, '\0');
    out[0] = 'B';
    out[1] = 'M';
    qToLittleEndian(quint32(54 + 4 * quint64(width) * quint64(qAbs(height))), out.data() + 2);
    qToLittleEndian(quint32(54), out.data() + 10);
    qToLittleEndian(quint32(40), out.data() + 14);
    qToLittleEndian(width, out.data() + 18);
    qToLittleEndian(height, out.data() + 22);
    qToLittleEndian(quint16(1), out.data() + 26);
    qToLittleEndian(quint16(32), out.data() + 28);
    QRandomGenerator random(seed);
    for (int i = 0; i < 256; ++i)
        out += char(random.bounded(256));
    return out;
}

inline QByteArray scrambled(QByteArray bytes, int keepHead, quint32 seed)
{
    QRandomGenerator random(seed);
    for (int i = keepHead; i < bytes.size(); ++i) {
        if (random.bounded(4) == 0)
            bytes[i] = char(random.bounded(256));
    }
    return bytes;
}

// Fills folder with count pictures that do not decode; returns their paths.
// A candidate that some decoder still reads is left out and another made.
inline QStringList make(const QString &folder, int count = 200)
{
    QDir().mkpath(folder);
    const QList<QByteArray> formats{"PNG", "JPEG", "GIF", "BMP"};
    const QStringList suffixes{"png", "jpg", "gif", "bmp"};
    QStringList paths;
    for (quint32 seed = 1; paths.size() < count && seed < quint32(count) * 20; ++seed) {
        const int f = int(seed % 4);
        const char *format = formats.at(f).constData();
        QString kind;
        QByteArray bytes;
        switch ((seed / 4) % 5) {
        case 0:
            kind = "empty";
            break;
        case 1: {
            kind = "truncated";
            const QByteArray whole = encoded(format, 40 + int(seed % 90), 30 + int(seed % 70), seed);
            bytes = whole.left(int(whole.size() * ((seed * 37) % 97) / 100.0));
            break;
        }
        case 2:
            kind = "scrambled";
            bytes = scrambled(encoded(format, 50, 40, seed), f == 1 ? 2 : 12, seed);
            break;
        default: {
            kind = "lying";
            const quint32 huge = 20000 + (seed * 7919) % 45000;
            switch (f) {
            case 0:
                bytes = lyingPng(seed % 3 ? huge : 1, seed % 2 ? huge : huge * 4, int(seed % 3) * 64, seed);
                break;
            case 1:
                bytes = lyingJpeg(quint16(qMin<quint32>(huge, 65500)), quint16(qMin<quint32>(huge + 999, 65500)),
                                  (seed % 3) / 3.0, seed);
                break;
            case 2:
                bytes = lyingGif(quint16(qMin<quint32>(huge, 65535)), quint16(qMin<quint32>(huge, 65535)), seed);
                break;
            default:
                bytes = lyingBmp(qint32(huge), seed % 2 ? -qint32(huge) : qint32(huge), seed);
                break;
            }
            break;
        }
        }
        const QString path = QDir(folder).filePath(
            QStringLiteral("%1-%2.%3").arg(kind).arg(seed, 4, 10, QLatin1Char('0')).arg(suffixes.at(f)));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        file.close();
        // Claims beyond the program's limit are refused unread there; read
        // here they would only allocate the claimed buffer.
        QImageReader reader(path);
        const QSize claimed = reader.size();
        const bool refused = claimed.isValid() && qint64(claimed.width()) * claimed.height() > qint64(16384) * 16384;
        if (!refused && !reader.read().isNull()) {
            QFile::remove(path);
            continue;
        }
        paths << path;
    }
    return paths;
}

} // namespace BrokenPictures
