/*
 * Builds small picture files with known colours and orientation, and checks colours after
 * decoding. The four-coloured picture goes through write, which picks a writer by suffix; the HEIF
 * writer drives libheif, while the PSD and DNG writers join header and samples in memory and hand
 * them to save. Orientation is written as metadata and the pixels are stored as given. Readers of
 * the result can be checked by passing the sampled quarter colours to sameColours.
 */
#include "formatpictures.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <libheif/heif.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

bool save(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // The flush brings out errors that a buffered write has not met yet, such as a full disk.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.flush();
}

// The values one after another in the byte order asked for.
template<typename... Values>
QByteArray bytes(QDataStream::ByteOrder order, Values... values)
{
    // The type of each argument decides how many bytes it takes, so callers cast: quint16(1) gives
    // two bytes, a plain 1 would give four.
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream.setByteOrder(order);
    (stream << ... << values);
    return out;
}

template<typename... Values>
QByteArray little(Values... values)
{
    return bytes(QDataStream::LittleEndian, values...);
}

template<typename... Values>
QByteArray big(Values... values)
{
    return bytes(QDataStream::BigEndian, values...);
}

// A TIFF block of one entry, the orientation: what an EXIF block holds at least.
QByteArray exifOrientation(int orientation)
{
    // 26 bytes: the byte order mark, 42, the offset 8 of the directory, one entry and a zero for
    // no next directory. The entry is tag 0x0112, type 3 (SHORT), count 1; its two-byte value sits
    // in a four-byte field, hence the zero after it.
    return QByteArray("II") + little(quint16(42), quint32(8), quint16(1), quint16(0x0112), quint16(3), quint32(1),
                                     quint16(orientation), quint16(0), quint32(0));
}

// Says why libheif refused, for the test's log.
bool succeeded(const heif_error &error)
{
    if (error.code != heif_error_Ok)
        qWarning("libheif: %s", error.message);
    return error.code == heif_error_Ok;
}

// One directory entry before layout. The count is in units of the type, not bytes: three SHORTs
// have count 3 and a value of 6 bytes. The value is already in the file's byte order.
struct TiffEntry
{
    quint16 tag;
    quint16 type;
    quint32 count;
    QByteArray value;
};

} // namespace

namespace FormatPictures {

QImage quarters(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            static const QRgb colours[4] = {qRgb(220, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 220),
                                            qRgb(230, 220, 30)};
            // Row half picks 0 or 2, column half adds 0 or 1: bottom left is 2 + 0, blue. With an
            // odd size the spare row or column goes to the bottom or right: width 5 gives 2
            // columns left and 3 right.
            line[x] = colours[(y < h ? 0 : 2) + (x < w ? 0 : 1)];
        }
    }
    return image;
}

QList<QColor> quarterColours(const QImage &image)
{
    if (image.isNull())
        return {};
    const int w = image.width();
    const int h = image.height();
    // The centres lie far from the borders between colours, where lossy codecs blur. For 160 x 120
    // they are (40, 30), (120, 30), (40, 90) and (120, 90).
    return {image.pixelColor(w / 4, h / 4), image.pixelColor(w * 3 / 4, h / 4), image.pixelColor(w / 4, h * 3 / 4),
            image.pixelColor(w * 3 / 4, h * 3 / 4)};
}

bool sameColours(const QList<QColor> &a, const QList<QColor> &b)
{
    // Empty lists never match, so two pictures that both failed to load do not pass as equal.
    if (a.size() != b.size() || a.isEmpty())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        // Each channel may be off by 40 inclusive: 220 against 180 passes, 220 against 179 does
        // not.
        if (std::abs(a[i].red() - b[i].red()) > 40 || std::abs(a[i].green() - b[i].green()) > 40
            || std::abs(a[i].blue() - b[i].blue()) > 40)
            return false;
    }
    return true;
}

bool writeHeif(const QString &path, const QImage &stored, int orientation, int exifOrientation)
{
    // Registers the encoders, once for the process.
    static const bool ready = succeeded(heif_init(nullptr));
    // The result of the first call is kept, so a failed start makes all later calls return false
    // as well.
    if (!ready)
        return false;
    const QImage rgb = stored.convertToFormat(QImage::Format_RGB888);
    const bool avif = QFileInfo(path).suffix().compare(QLatin1String("avif"), Qt::CaseInsensitive) == 0;
    // The owners below are destroyed in reverse order, so handle, image and encoder are released
    // before the context they work with.
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(), &heif_context_free);
    heif_encoder *encoder = nullptr;
    if (!succeeded(heif_context_get_encoder_for_format(
            context.get(), avif ? heif_compression_AV1 : heif_compression_HEVC, &encoder)))
        return false;
    std::unique_ptr<heif_encoder, decltype(&heif_encoder_release)> encoderOwner(encoder, &heif_encoder_release);
    heif_encoder_set_lossy_quality(encoder, 90);

    heif_image *image = nullptr;
    if (!succeeded(heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                                     &image)))
        return false;
    std::unique_ptr<heif_image, decltype(&heif_image_release)> imageOwner(image, &heif_image_release);
    heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    // Copied row by row because the two strides may differ: QImage pads rows to 4 bytes, so 5
    // pixels are 15 bytes in a row of 16, and libheif chooses its own stride.
    for (int y = 0; y < rgb.height(); ++y)
        memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);

    std::unique_ptr<heif_encoding_options, decltype(&heif_encoding_options_free)> options(
        heif_encoding_options_alloc(), &heif_encoding_options_free);
    // The encoder gets the pixels unturned; this value alone describes the turn in the container.
    options->image_orientation = heif_orientation(orientation);
    heif_image_handle *handle = nullptr;
    if (!succeeded(heif_context_encode_image(context.get(), image, encoder, options.get(), &handle)))
        return false;
    std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handleOwner(handle,
                                                                                         &heif_image_handle_release);
    if (exifOrientation) {
        // The leading :: reaches the function, which the parameter of the same name hides. The
        // block is attached to the handle, so it has to come after the encoding, and before the
        // file is written.
        const QByteArray exif = ::exifOrientation(exifOrientation);
        if (!succeeded(heif_context_add_exif_metadata(context.get(), handle, exif.constData(), exif.size())))
            return false;
    }
    return succeeded(heif_context_write_to_file(context.get(), QFile::encodeName(path).constData()));
}

bool writePsd(const QString &path, const QImage &image)
{
    // PSD numbers are big-endian. The header takes 26 bytes and the empty sections with the
    // compression word 14, so the samples begin at byte 40 and a 2 x 2 picture makes a file of 52
    // bytes.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // Header, then empty colour mode data, image resources and layers.
    QByteArray out = QByteArray("8BPS") + big(quint16(1)) + QByteArray(6, '\0')
                     + big(quint16(3), quint32(rgb.height()), quint32(rgb.width()), quint16(8), quint16(3))
                     + big(quint32(0), quint32(0), quint32(0), quint16(0));
    // Raw planes, one channel after another.
    for (int channel = 0; channel < 3; ++channel) {
        for (int y = 0; y < rgb.height(); ++y) {
            // Going through the scan line leaves out QImage's row padding, which would shift the
            // planes. The source is interleaved, so channel 1 of pixel 2 is byte 7.
            const uchar *line = rgb.constScanLine(y);
            for (int x = 0; x < rgb.width(); ++x)
                out += char(line[3 * x + channel]);
        }
    }
    return save(path, out);
}

bool writeDng(const QString &path, const QImage &stored, int orientation)
{
    const QImage rgb = stored.convertToFormat(QImage::Format_RGB888);
    const quint32 w = quint32(rgb.width());
    const quint32 h = quint32(rgb.height());
    // Linear light, as a sensor counts it.
    QByteArray samples;
    // Three channels of two bytes per pixel.
    samples.reserve(int(w * h * 6));
    for (quint32 y = 0; y < h; ++y) {
        const uchar *line = rgb.constScanLine(int(y));
        for (quint32 x = 0; x < 3 * w; ++x) {
            // Undoes the sRGB curve: 255 stays full scale at 65535, while the middle value 128
            // falls to about 0.216 of it. Storing the values uncurved would make a raw converter
            // show the picture too bright.
            const double v = line[x] / 255.0;
            const double linear = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            samples += little(quint16(std::lround(linear * 65535)));
        }
    }
    // The camera's colours are linear sRGB: its matrix from XYZ is sRGB's.
    QByteArray matrix;
    // Row by row, each number as a signed fraction over 10000: 3.2406 becomes 32406/10000. Nine
    // fractions of 8 bytes make 72 bytes.
    const double xyzToSrgb[9] = {3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040, 1.0570};
    for (double v : xyzToSrgb)
        matrix += little(qint32(std::lround(v * 10000)), qint32(10000));
    const quint16 ascii = 2, shortType = 3, longType = 4, rational = 5, byteType = 1, srational = 10;
    // Sorted by tag; the strip's offset is filled in below.
    std::vector<TiffEntry> entries = {
        {254, longType, 1, little(quint32(0))},
        {256, longType, 1, little(w)},
        {257, longType, 1, little(h)},
        {258, shortType, 3, little(quint16(16), quint16(16), quint16(16))},
        {259, shortType, 1, little(quint16(1))},
        {262, shortType, 1, little(quint16(34892))}, // linear raw
        {271, ascii, 5, QByteArray("Test", 5)},
        {272, ascii, 5, QByteArray("Cam1", 5)},
        {273, longType, 1, little(quint32(0))},
        {274, shortType, 1, little(quint16(orientation))},
        {277, shortType, 1, little(quint16(3))},
        {278, longType, 1, little(h)},
        {279, longType, 1, little(quint32(samples.size()))},
        {284, shortType, 1, little(quint16(1))},
        {50706, byteType, 4, QByteArray("\1\4\0\0", 4)}, // DNG 1.4
        {50708, ascii, 10, QByteArray("Test Cam1", 10)},
        {50721, srational, 9, matrix},
        {50728, rational, 3, little(quint32(1), quint32(1), quint32(1), quint32(1), quint32(1), quint32(1))},
        {50778, shortType, 1, little(quint16(21))}, // D65
    };
    const quint32 ifdAt = 8;
    // The directory is a two-byte count, 12 bytes per entry and a four-byte link. With the 19
    // entries above, the values begin at 8 + 2 + 228 + 4 = 242.
    const quint32 valuesAt = ifdAt + 2 + 12 * quint32(entries.size()) + 4;
    QByteArray ifd = little(quint16(entries.size()));
    QByteArray values;
    int stripEntry = -1;
    for (const TiffEntry &entry : entries) {
        // The value field starts 8 bytes into the entry, after tag, type and count; its place is
        // kept for the patch below.
        if (entry.tag == 273)
            stripEntry = ifd.size() + 8;
        ifd += little(entry.tag, entry.type, entry.count);
        // Up to four bytes are stored in the entry itself; longer values go to the values block
        // and leave their file offset here. The 6 bytes of tag 258 land at 242, tag 271 follows at
        // 248.
        if (entry.value.size() > 4) {
            ifd += little(quint32(valuesAt + quint32(values.size())));
            values += entry.value;
            // TIFF wants offsets on even bytes, so the 5 bytes of "Test" with its terminator are
            // padded to 6.
            if (values.size() % 2)
                values += '\0';
        } else {
            ifd += entry.value.leftJustified(4, '\0');
        }
    }
    ifd += little(quint32(0));
    // Possible only now that the values block is complete, since the samples follow straight after
    // it: 242 + 124 = 366. The replacement has the same length, so no other offset moves.
    ifd.replace(stripEntry, 4, little(quint32(valuesAt + quint32(values.size()))));
    return save(path, QByteArray("II") + little(quint16(42), ifdAt) + ifd + values + samples);
}

bool write(const QString &path, const QImage &image)
{
    // Lower case first, so "HEIC" and "heic" take the same way.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("heic") || suffix == QLatin1String("avif"))
        return writeHeif(path, image);
    if (suffix == QLatin1String("psd"))
        return writePsd(path, image);
    if (suffix == QLatin1String("dng"))
        return writeDng(path, image);
    QImageWriter writer(path);
    writer.setQuality(95);
    return writer.write(image);
}

} // namespace FormatPictures
