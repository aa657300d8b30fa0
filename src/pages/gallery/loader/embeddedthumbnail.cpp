#include "pages/gallery/loader/embeddedthumbnail.h"

#include "tools/heiflibrary.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTransform>

#include <libheif/heif.h>

// Exiv2 0.27's headers still name std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <exception>
#include <memory>
#include <vector>

namespace {

bool turnsSideways(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// The stored pixels shown as the EXIF orientation (1 to 8) means them, as
// Qt's readers turn a JPEG: mirrored first, then turned a quarter clockwise.
QImage upright(const QImage &stored, int orientation)
{
    switch (orientation) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.mirrored(true, true);
    case 4:
        return stored.mirrored(false, true);
    case 5:
        return stored.mirrored(false, true).transformed(QTransform().rotate(90));
    case 6:
        return stored.transformed(QTransform().rotate(90));
    case 7:
        return stored.mirrored(true, false).transformed(QTransform().rotate(90));
    case 8:
        return stored.transformed(QTransform().rotate(270));
    default:
        return stored;
    }
}

QImage within(const QImage &picture, const QSize &bound)
{
    if (picture.isNull() || !bound.isValid() || (picture.width() <= bound.width() && picture.height() <= bound.height()))
        return picture;
    return picture.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The index of the smallest size that covers, else of the largest; -1 for none.
int chosen(const std::vector<QSize> &sizes, const QSize &cover)
{
    const auto area = [](const QSize &size) { return qint64(size.width()) * size.height(); };
    const auto covering = [&cover](const QSize &size) {
        return size.width() >= cover.width() && size.height() >= cover.height();
    };
    int best = -1;
    for (int i = 0; i < int(sizes.size()); ++i) {
        const QSize &size = sizes.at(size_t(i));
        if (size.isEmpty())
            continue;
        if (best < 0) {
            best = i;
            continue;
        }
        const QSize &known = sizes.at(size_t(best));
        if (covering(size) != covering(known)) {
            if (covering(size))
                best = i;
        } else if (covering(size) ? area(size) < area(known) : area(size) > area(known)) {
            best = i;
        }
    }
    return best;
}

enum class Container { None, Exif, Heif };

// Whether a JPEG's segments before its pixels hold an EXIF block; one
// whose segments run past the head read is left to libexiv2.
bool jpegHasExif(const QByteArray &head)
{
    int at = 2;
    while (at + 4 <= head.size()) {
        if (uchar(head.at(at)) != 0xff)
            return false;
        const uchar marker = uchar(head.at(at + 1));
        if (marker == 0xda || marker == 0xd9)
            return false;
        const int length = (uchar(head.at(at + 2)) << 8) | uchar(head.at(at + 3));
        if (marker == 0xe1 && head.mid(at + 4, 6) == QByteArray("Exif\0\0", 6))
            return true;
        at += 2 + length;
    }
    return at >= head.size();
}

// Where the file may keep pictures of its own, from its first bytes: the
// EXIF of a JPEG, TIFF or raw file (most raw formats are TIFFs), the items
// of a HEIF or AVIF file. Other formats carry none that cameras write.
Container containerOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Container::None;
    const QByteArray head = file.read(16 * 1024);
    if (head.startsWith("\xff\xd8"))
        return jpegHasExif(head) ? Container::Exif : Container::None;
    if (head.startsWith("II") || head.startsWith("MM") || head.startsWith("FUJIFILM")
        || head.startsWith(QByteArray("\0MRM", 4)))
        return Container::Exif;
    if (head.size() < 12 || head.mid(4, 4) != "ftyp")
        return Container::None;
    static const QByteArray brands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1", "avif", "avis"};
    const QByteArray brand = head.mid(8, 4);
    for (const QByteArray &known : brands) {
        if (brand == known)
            return Container::Heif;
    }
    return Container::None;
}

struct HeifContextCloser
{
    void operator()(heif_context *context) const { heif_context_free(context); }
};
struct HeifHandleCloser
{
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
};
struct HeifImageCloser
{
    void operator()(heif_image *image) const { heif_image_release(image); }
};
using HeifHandle = std::unique_ptr<heif_image_handle, HeifHandleCloser>;

// The primary picture's thumbnail items. libheif turns a thumbnail by the
// turn its own item carries, as it turns the primary picture by its own; the
// EXIF orientation such a file may carry as well is left alone, as the
// pictures' decoder leaves it: the container's turn is the one.
QImage heifThumbnail(const QString &path, const QSize &cover, const QSize &bound)
{
    HeifLibrary::hold();
    const std::unique_ptr<heif_context, HeifContextCloser> context(heif_context_alloc());
    if (!context || heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr).code)
        return QImage();
    heif_image_handle *primaryHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &primaryHandle).code)
        return QImage();
    const HeifHandle primary(primaryHandle);
    const int count = heif_image_handle_get_number_of_thumbnails(primary.get());
    if (count <= 0)
        return QImage();
    std::vector<heif_item_id> ids(static_cast<size_t>(count));
    heif_image_handle_get_list_of_thumbnail_IDs(primary.get(), ids.data(), count);
    std::vector<HeifHandle> thumbnails;
    std::vector<QSize> sizes;
    for (heif_item_id id : ids) {
        heif_image_handle *handle = nullptr;
        if (heif_image_handle_get_thumbnail(primary.get(), id, &handle).code)
            continue;
        thumbnails.emplace_back(handle);
        sizes.emplace_back(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle));
    }
    const int index = chosen(sizes, cover);
    if (index < 0)
        return QImage();
    heif_image_handle *handle = thumbnails.at(size_t(index)).get();
    const bool alpha = heif_image_handle_has_alpha_channel(handle);
    heif_image *decoded = nullptr;
    if (heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)
            .code)
        return QImage();
    const std::unique_ptr<heif_image, HeifImageCloser> image(decoded);
    int stride = 0;
    const uint8_t *pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0)
        return QImage();
    const QImage view(pixels, width, height, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    return within(view.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32), bound);
}

void initialiseExiv2Once()
{
    static const bool ready = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::error);
        return Exiv2::XmpParser::initialize();
    }();
    Q_UNUSED(ready)
}

// The EXIF thumbnail and the previews libexiv2 finds, stored as the photo's
// pixels are: the photo's EXIF orientation turns them.
QImage exifPreview(const QString &path, const QSize &cover, const QSize &bound)
{
    initialiseExiv2Once();
    try {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        const Exiv2::Image::AutoPtr file = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
#pragma GCC diagnostic pop
        file->readMetadata();
        int orientation = 1;
        const Exiv2::ExifData &exif = file->exifData();
        const auto tag = Exiv2::orientation(exif);
        if (tag != exif.end() && tag->count() > 0)
            orientation = int(tag->toLong());
        Exiv2::PreviewManager previews(*file);
        const Exiv2::PreviewPropertiesList list = previews.getPreviewProperties();
        std::vector<QSize> sizes;
        for (const Exiv2::PreviewProperties &properties : list) {
            const QSize stored(int(properties.width_), int(properties.height_));
            sizes.push_back(turnsSideways(orientation) ? stored.transposed() : stored);
        }
        const int index = chosen(sizes, cover);
        if (index < 0)
            return QImage();
        const Exiv2::PreviewImage preview = previews.getPreviewImage(list.at(size_t(index)));
        QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(preview.pData()), int(preview.size()));
        QBuffer buffer(&data);
        QImageReader reader(&buffer);
        // A raw file's large preview is decoded scaled, as its photo would be.
        const QSize shown = sizes.at(size_t(index));
        if (bound.isValid() && (shown.width() > bound.width() || shown.height() > bound.height())) {
            const QSize scaled = shown.scaled(bound, Qt::KeepAspectRatio);
            reader.setScaledSize(turnsSideways(orientation) ? scaled.transposed() : scaled);
        }
        const QImage stored = reader.read();
        return stored.isNull() ? QImage() : within(upright(stored, orientation), bound);
    } catch (const std::exception &) {
        return QImage();
    }
}

} // namespace

QImage EmbeddedThumbnail::read(const QString &path, const QSize &cover, const QSize &bound)
{
    switch (containerOf(path)) {
    case Container::Exif:
        return exifPreview(path, cover, bound);
    case Container::Heif:
        return heifThumbnail(path, cover, bound);
    case Container::None:
        break;
    }
    return QImage();
}

bool EmbeddedThumbnail::covers(const QImage &picture, const QSize &cover)
{
    return !picture.isNull() && picture.width() >= cover.width() && picture.height() >= cover.height();
}
