/*
 * Opens a file through libheif and keeps the primary picture's handle, from which the claimed size
 * is told at once and the pixels are decoded on first demand. A failure in the constructor leaves
 * that handle null, and the methods then answer with an invalid size or a null picture instead of
 * an error. The static check builds a temporary reader to compare libheif's size with the
 * plug-in's.
 */
#include "app/heifpicturereader.h"

#include "tools/heiflibrary.h"

#include <QFile>
#include <QImageReader>

#include <libheif/heif.h>

struct HeifPictureReader::Private
{
    struct ContextCloser
    {
        void operator()(heif_context *context) const { heif_context_free(context); }
    };
    struct HandleCloser
    {
        void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
    };
    struct ImageCloser
    {
        void operator()(heif_image *image) const { heif_image_release(image); }
    };

    // Declared before the handle, so it is destroyed after it: members go in reverse order.
    std::unique_ptr<heif_context, ContextCloser> context;
    std::unique_ptr<heif_image_handle, HandleCloser> primary;
    QImage picture;
    bool decoded = false;
};

bool HeifPictureReader::reads(const QString &path)
{
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        // An animated AVIF names another brand first; the plug-in plays it.
        const QByteArray head = file.read(12);
        // The file opens with a four-byte box length, then the box type at 4 and the major brand
        // at 8, so twelve bytes are enough to decide.
        if (head.size() < 12 || head.mid(4, 4) != "ftyp" || head.mid(8, 4) != "avif")
            return false;
    }
    const HeifPictureReader heif(path);
    if (!heif.claimedSize().isValid())
        return false;
    // The plug-in turns the picture itself and tells its size turned.
    QImageReader plugin(path);
    // With 400 x 300 from libheif and 300 x 400 from the plug-in the answer is true; equal sizes
    // leave the file to the plug-in. An invalid size from the plug-in also counts as different.
    return plugin.size() != heif.claimedSize();
}

HeifPictureReader::HeifPictureReader(const QString &path)
    : d(new Private)
{
    HeifLibrary::hold();
    d->context.reset(heif_context_alloc());
    if (!d->context || heif_context_read_from_file(d->context.get(), QFile::encodeName(path).constData(), nullptr).code)
        return;
    heif_image_handle *primary = nullptr;
    if (heif_context_get_primary_image_handle(d->context.get(), &primary).code)
        return;
    d->primary.reset(primary);
}

HeifPictureReader::~HeifPictureReader() = default;

QSize HeifPictureReader::claimedSize() const
{
    if (!d->primary)
        return QSize();
    return QSize(heif_image_handle_get_width(d->primary.get()), heif_image_handle_get_height(d->primary.get()));
}

QSize HeifPictureReader::size() const
{
    const QImage picture = decoded();
    return picture.isNull() ? QSize() : picture.size();
}

QImage HeifPictureReader::read(const QSize &scaled) const
{
    const QImage picture = decoded();
    // No size, an empty one or the picture's own gives the decode unscaled. Any other is filled
    // exactly: 400 x 200 asked for as 100 x 100 comes out squeezed.
    if (picture.isNull() || !scaled.isValid() || scaled.isEmpty() || scaled == picture.size())
        return picture;
    return picture.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Decoded once. libheif tells the size a file claims, which may be the
// picture's before its turn: the size shown is the decode's.
QImage HeifPictureReader::decoded() const
{
    if (d->decoded || !d->primary)
        return d->picture;
    // Set before the attempt, so a failed decode is remembered too and later calls return the null
    // picture without trying again.
    d->decoded = true;
    const bool alpha = heif_image_handle_has_alpha_channel(d->primary.get());
    heif_image *decoded = nullptr;
    if (heif_decode_image(d->primary.get(), &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)
            .code)
        return d->picture;
    const std::unique_ptr<heif_image, Private::ImageCloser> image(decoded);
    int stride = 0;
    const uint8_t *pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0)
        return d->picture;
    const QImage view(pixels, width, height, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    // The view only borrows libheif's pixels, which are released on return. Converting to another
    // format gives the kept picture memory of its own.
    d->picture = view.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return d->picture;
}
