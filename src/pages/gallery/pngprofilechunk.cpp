/*
 * Puts a colour profile into a PNG held in memory. embed walks the file chunk by chunk, copies
 * what stays into a new array and adds the profile as a chunk framed with its length and CRC. The
 * caller's bytes are replaced only after the walk has ended exactly on the last byte.
 */
#include "pages/gallery/pngprofilechunk.h"

#include <QtEndian>

#include <array>

namespace PngProfileChunk {

namespace {

const QByteArray Signature("\x89PNG\r\n\x1a\n", 8);

quint32 crc32(const QByteArray &bytes)
{
    // Built once, on the first call: entry n is what eight shift steps make of the byte n, so the
    // loop below handles a whole byte at a time.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> entries {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    quint32 c = 0xffffffffu;
    for (const char byte : bytes)
        c = table[(c ^ quint8(byte)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

QByteArray chunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian(quint32(data.size()), out.data());
    const QByteArray body = type + data;
    out += body;
    QByteArray crc(4, Qt::Uninitialized);
    qToBigEndian(crc32(body), crc.data());
    return out + crc;
}

} // namespace

bool embed(QByteArray *png, const QByteArray &profile)
{
    if (!png->startsWith(Signature))
        return false;
    // The name, its terminating zero, method 0 (deflate), the zlib stream;
    // qCompress puts the length in four bytes before the stream.
    const QByteArray data = QByteArray("ICC profile") + '\0' + '\0' + qCompress(profile, 9).mid(4);
    QByteArray out = Signature;
    int at = Signature.size();
    bool embedded = false;
    while (at + 12 <= png->size()) {
        const quint32 length = qFromBigEndian<quint32>(png->constData() + at);
        // At least 12 bytes follow at here, so the subtraction cannot go below zero, while adding
        // 12 to a huge length could wrap.
        if (length > quint32(png->size() - at - 12))
            return false;
        const QByteArray type = png->mid(at + 4, 4);
        const int whole = int(length) + 12;
        if (type != "iCCP" && type != "sRGB")
            out += png->mid(at, whole);
        at += whole;
        if (type == "IHDR" && !embedded) {
            // PNG wants iCCP before PLTE and IDAT.
            out += chunk("iCCP", data);
            embedded = true;
        }
    }
    if (!embedded || at != png->size())
        return false;
    *png = out;
    return true;
}

} // namespace PngProfileChunk
