/*
 * Encodes an upright picture as HEVC in a HEIF container that carries an orientation. For 3, 6 and
 * 8 write first turns the pixels the opposite way, so that the container's turn brings them back.
 * It then encodes, adds the thumbnail and EXIF block through the handle the encoding returned, and
 * writes the file last. The closers let unique_ptr free libheif's C objects on each early return.
 */
#include "heicfile.h"

#include <QFile>
#include <QTransform>

#include <libheif/heif.h>

#include <cstring>
#include <memory>

namespace HeicFile {

namespace {

struct ContextCloser
{
    void operator()(heif_context *context) const { heif_context_free(context); }
};
struct EncoderCloser
{
    void operator()(heif_encoder *encoder) const { heif_encoder_release(encoder); }
};
struct ImageCloser
{
    void operator()(heif_image *image) const { heif_image_release(image); }
};
struct HandleCloser
{
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
};
struct OptionsCloser
{
    void operator()(heif_encoding_options *options) const { heif_encoding_options_free(options); }
};

// An EXIF block of one tag: the orientation.
QByteArray exifOrientationBlock(int orientation)
{
    // Lengths are passed because the literals contain zero bytes, at which a plain C string would
    // end.
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff.append("\x01\0", 2);                     // one entry
    tiff.append("\x12\x01\x03\0\x01\0\0\0", 8);   // Orientation, SHORT, 1
    // Little-endian SHORT in a four-byte field: orientation 6 becomes 06 00 00 00.
    tiff.append(char(orientation)).append("\0\0\0", 3);
    tiff.append("\0\0\0\0", 4);                   // no next IFD
    return tiff;
}

} // namespace

bool write(const QString &path, const QImage &upright, int thumbnailSide, int orientation, bool exifOrientation)
{
    // The encoders stay registered while this holds libheif, whoever else
    // lets go of it.
    static const struct HeifLibrary
    {
        HeifLibrary() { heif_init(nullptr); }
        ~HeifLibrary() { heif_deinit(); }
    } library;
    Q_UNUSED(library)
    const QImage rgb = upright.convertToFormat(QImage::Format_RGB888);
    const std::unique_ptr<heif_context, ContextCloser> context(heif_context_alloc());
    heif_encoder *encoderPointer = nullptr;
    const heif_error found = heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &encoderPointer);
    if (found.code) {
        qWarning("HEIC encoder: %s", found.message);
        return false;
    }
    // Declared after the context and therefore released before it.
    const std::unique_ptr<heif_encoder, EncoderCloser> encoder(encoderPointer);
    heif_encoder_set_lossy_quality(encoder.get(), 80);

    // What libheif is given is the stored picture; the turn shows it upright.
    QImage stored = rgb;
    // Orientation 6 tells the viewer to turn clockwise, so the pixels are stored turned
    // counter-clockwise: 400 x 300 upright is stored as 300 x 400. 8 is the reverse, and 3 is a
    // half turn, made by mirroring both ways, which undoes itself.
    switch (orientation) {
    case 3:
        stored = rgb.mirrored(true, true);
        break;
    case 6:
        stored = rgb.transformed(QTransform().rotate(-90));
        break;
    case 8:
        stored = rgb.transformed(QTransform().rotate(90));
        break;
    default:
        break;
    }
    heif_image *imagePointer = nullptr;
    if (heif_image_create(stored.width(), stored.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                          &imagePointer)
            .code)
        return false;
    const std::unique_ptr<heif_image, ImageCloser> image(imagePointer);
    heif_image_add_plane(image.get(), heif_channel_interleaved, stored.width(), stored.height(), 8);
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    // Row by row, as libheif's stride need not equal QImage's. Sizes come from the stored picture,
    // whose sides are swapped for 6 and 8.
    for (int y = 0; y < stored.height(); ++y)
        memcpy(plane + y * stride, stored.constScanLine(y), size_t(stored.width() * 3));

    const std::unique_ptr<heif_encoding_options, OptionsCloser> options(heif_encoding_options_alloc());
    options->image_orientation = heif_orientation(orientation);
    heif_image_handle *handlePointer = nullptr;
    const heif_error encoded =
        heif_context_encode_image(context.get(), image.get(), encoder.get(), options.get(), &handlePointer);
    if (encoded.code) {
        qWarning("HEIC encode: %s", encoded.message);
        return false;
    }
    const std::unique_ptr<heif_image_handle, HandleCloser> handle(handlePointer);
    if (thumbnailSide > 0) {
        heif_image_handle *thumbnail = nullptr;
        // Takes the same turned pixels and the same options as the picture, so the thumbnail gets
        // the same orientation.
        if (heif_context_encode_thumbnail(context.get(), image.get(), handle.get(), encoder.get(), options.get(),
                                          thumbnailSide, &thumbnail)
                .code)
            return false;
        // Gives up just the handle; the thumbnail item stays in the context and is written with
        // the file.
        heif_image_handle_release(thumbnail);
    }
    if (exifOrientation) {
        const QByteArray exif = exifOrientationBlock(orientation);
        if (heif_context_add_exif_metadata(context.get(), handle.get(), exif.constData(), exif.size()).code)
            return false;
    }
    // libheif's code 0 means success, hence the negation.
    return !heif_context_write_to_file(context.get(), QFile::encodeName(path).constData()).code;
}

} // namespace HeicFile
