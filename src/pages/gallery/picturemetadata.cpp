/*
 * Copies EXIF, IPTC, XMP, comment and colour profile from an original picture to its turned
 * version, and looks up or sets the orientation tag. The work is done on bytes in memory: Exiv2
 * opens them, the tags are changed, and the written picture is read back from Exiv2's own buffer.
 * The caller's bytes are replaced only as the last step, so a false result leaves them as they
 * were. Exiv2 reports errors by throwing, which the three public functions turn into false.
 */
#include "pages/gallery/picturemetadata.h"

#include "pages/gallery/pngprofilechunk.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <turbojpeg.h>

// Exiv2 0.27's headers still name std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <exception>
#include <memory>
#include <string>

namespace PictureMetadata {

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
using ImagePointer = Exiv2::Image::AutoPtr;
#pragma GCC diagnostic pop

void initialiseOnce()
{
    // A local static is initialised once even when several threads arrive together, which matters
    // because the XMP parser's own set-up is not thread-safe. Each public function calls this
    // before it touches Exiv2.
    static const bool ready = [] {
        // Warnings about odd but readable tags would only fill the log.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::error);
        return Exiv2::XmpParser::initialize();
    }();
    Q_UNUSED(ready)
}

// Throws when Exiv2 does not know the data's format, so callers keep it inside their try block.
ImagePointer openInMemory(const QByteArray &data)
{
    ImagePointer image =
        Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(data.constData()), long(data.size()));
    // Until this call the image has neither tags nor a pixel size, and makeUpright() needs both.
    image->readMetadata();
    return image;
}

bool hasMetadata(Exiv2::Image &image)
{
    return !image.exifData().empty() || !image.iptcData().empty() || !image.xmpData().empty()
           || image.iccProfileDefined() || !image.comment().empty();
}

// Changes a tag only where the picture already has it; indexing the data by key would add it. The
// text is parsed into the tag's present type, so a short stays a short.
void setWhereSet(Exiv2::ExifData &exif, const char *key, const std::string &value)
{
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    if (found != exif.end())
        found->setValue(value);
}

void setWhereSet(Exiv2::XmpData &xmp, const char *key, const std::string &value)
{
    const auto found = xmp.findKey(Exiv2::XmpKey(key));
    if (found != xmp.end())
        found->setValue(value);
}

// Expects the turned picture, whose pixel size is already the upright one: a 4000 x 3000 original
// turned a quarter gets a width of 3000 and a height of 4000. Orientation 1 means the pixels are
// shown as they stand; the old value would make viewers turn them a second time.
void makeUpright(Exiv2::Image &image)
{
    const std::string width = std::to_string(image.pixelWidth());
    const std::string height = std::to_string(image.pixelHeight());
    Exiv2::ExifData &exif = image.exifData();
    setWhereSet(exif, "Exif.Image.Orientation", "1");
    setWhereSet(exif, "Exif.Image.ImageWidth", width);
    setWhereSet(exif, "Exif.Image.ImageLength", height);
    setWhereSet(exif, "Exif.Photo.PixelXDimension", width);
    setWhereSet(exif, "Exif.Photo.PixelYDimension", height);
    Exiv2::XmpData &xmp = image.xmpData();
    setWhereSet(xmp, "Xmp.tiff.Orientation", "1");
    setWhereSet(xmp, "Xmp.tiff.ImageWidth", width);
    setWhereSet(xmp, "Xmp.tiff.ImageLength", height);
    setWhereSet(xmp, "Xmp.exif.PixelXDimension", width);
    setWhereSet(xmp, "Xmp.exif.PixelYDimension", height);
}

struct TurboJpegCloser
{
    void operator()(void *handle) const { tjDestroy(handle); }
};

// Only the JPEG header is read. Data that TurboJPEG cannot parse, a PNG for one, counts as not
// CMYK.
bool holdsCmykPixels(const QByteArray &encoded)
{
    const std::unique_ptr<void, TurboJpegCloser> handle(tjInitDecompress());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourSpace = 0;
    if (!handle
        || tjDecompressHeader3(handle.get(), reinterpret_cast<const unsigned char *>(encoded.constData()),
                               static_cast<unsigned long>(encoded.size()), &width, &height, &subsampling,
                               &colourSpace)
               != 0)
        return false;
    // YCCK is CMYK in a recoded form, still with four channels, so a CMYK profile fits it as well.
    return colourSpace == TJCS_CMYK || colourSpace == TJCS_YCCK;
}

// The data colour space in the profile's header.
bool isCmykProfile(const Exiv2::DataBuf &profile)
{
    // The field takes bytes 16 to 19, so a shorter profile cannot hold it and counts as not CMYK.
    return profile.size_ >= 20 && std::string(reinterpret_cast<const char *>(profile.pData_) + 16, 4) == "CMYK";
}

// Invalid when the old thumbnail cannot be read; thumbnailOf() then falls back to its default
// side.
QSize thumbnailSize(const Exiv2::DataBuf &thumbnail)
{
    QByteArray bytes(reinterpret_cast<const char *>(thumbnail.pData_), int(thumbnail.size_));
    QBuffer buffer(&bytes);
    return QImageReader(&buffer).size();
}

// A JPEG of the upright picture as large as the old thumbnail's longer side,
// within what the EXIF segment's 64 KB keep room for; empty when the picture
// cannot be read.
QByteArray thumbnailOf(const QByteArray &picture, const QSize &oldSize)
{
    QByteArray bytes = picture;
    QBuffer source(&bytes);
    QImageReader reader(&source);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return QByteArray();
    // An old thumbnail of 160 x 120 gives a side of 160, one of 640 x 480 is held to 320, and an
    // unreadable one gives 160.
    const int side = oldSize.isValid() && !oldSize.isEmpty() ? qMin(qMax(oldSize.width(), oldSize.height()), 320) : 160;
    // A very long picture would round to nothing: 4000 x 10 within 160 gives a height of 0, which
    // is raised to 1.
    reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage small = reader.read();
    if (small.isNull())
        return QByteArray();
    // The profile stays with the picture: the thumbnail has to be small.
    small.setColorSpace(QColorSpace());
    QByteArray encoded;
    QBuffer target(&encoded);
    target.open(QIODevice::WriteOnly);
    QImageWriter writer(&target, "jpeg");
    writer.setQuality(90);
    if (!writer.write(small.convertToFormat(QImage::Format_RGB32)))
        return QByteArray();
    return encoded;
}

// A thumbnail of the old pixels would show the picture the old way.
void renewThumbnail(Exiv2::ExifData &exif, const QByteArray &picture)
{
    // This is a copy, so its size can still be measured for the new one. A picture that had no
    // thumbnail does not gain one.
    const Exiv2::DataBuf old = Exiv2::ExifThumbC(exif).copy();
    if (old.size_ == 0)
        return;
    const QByteArray fresh = thumbnailOf(picture, thumbnailSize(old));
    Exiv2::ExifThumb thumbnail(exif);
    // The old one goes even when no new one could be made: no thumbnail is better than one turned
    // the wrong way.
    thumbnail.erase();
    if (!fresh.isEmpty())
        thumbnail.setJpegThumbnail(reinterpret_cast<const Exiv2::byte *>(fresh.constData()), long(fresh.size()));
}

// EXIF's numbers for Qt's transformations, in Qt's order.
uint16_t exifOrientation(QImageIOHandler::Transformations transformation)
{
    // The index is Qt's bits: mirror 1, flip 2, quarter turn 4. Rotate90 is 4 and gives 6;
    // Rotate270 is all three, 7, and gives 8.
    static const uint16_t values[8] = {1, 2, 4, 3, 6, 7, 5, 8};
    return values[int(transformation) & 7];
}

// Exiv2 writes into its own buffer and not into the array the image was opened from, so the result
// has to be fetched here. Empty when the buffer cannot be opened.
QByteArray contentOf(Exiv2::Image &image)
{
    Exiv2::BasicIo &io = image.io();
    if (io.open() != 0)
        return QByteArray();
    io.seek(0, Exiv2::BasicIo::beg);
    const Exiv2::DataBuf buffer = io.read(io.size());
    io.close();
    return QByteArray(reinterpret_cast<const char *>(buffer.pData_), int(buffer.size_));
}

} // namespace

bool carryOverUpright(const QByteArray &original, QByteArray *turned)
{
    initialiseOnce();
    try {
        ImagePointer source = openInMemory(original);
        // With nothing to carry over, the turned picture is left untouched, and that counts as
        // success.
        if (!hasMetadata(*source))
            return true;
        ImagePointer target = openInMemory(*turned);
        target->setExifData(source->exifData());
        // The thumbnail lives in the EXIF data, so it can be renewed only after that has been
        // copied to the target.
        renewThumbnail(target->exifData(), *turned);
        target->setIptcData(source->iptcData());
        target->setXmpData(source->xmpData());
        target->setComment(source->comment());
        // A PNG's profile chunk is written here, named as PNG wants it.
        const bool png = target->mimeType() == "image/png";
        QByteArray pngProfile;
        // A CMYK profile describes four channels and would be wrong for a picture that was encoded
        // anew as RGB; it is then left out.
        const bool carried = source->iccProfileDefined()
                             && (!isCmykProfile(*source->iccProfile()) || holdsCmykPixels(*turned));
        if (carried && png) {
            pngProfile = QByteArray(reinterpret_cast<const char *>(source->iccProfile()->pData_),
                                    int(source->iccProfile()->size_));
            // Cleared so that Exiv2 writes no profile of its own; the chunk is embedded after
            // writeMetadata(), in the finished bytes.
            target->clearIccProfile();
        } else if (carried) {
            // Carried as it was, also a profile that looks odd.
            Exiv2::DataBuf profile(source->iccProfile()->pData_, source->iccProfile()->size_);
            // The false switches off Exiv2's validity check, which would throw for a profile whose
            // stated size does not match its length.
            target->setIccProfile(profile, false);
        } else {
            target->clearIccProfile();
        }
        // Has to follow the copying above, which brought the original's orientation and dimensions
        // along.
        makeUpright(*target);
        target->writeMetadata();
        QByteArray written = contentOf(*target);
        if (written.isEmpty() || (!pngProfile.isEmpty() && !PngProfileChunk::embed(&written, pngProfile)))
            return false;
        *turned = written;
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Looks at EXIF alone: an orientation given only in XMP does not count, and unreadable data gives
// false.
bool hasOrientation(const QByteArray &picture)
{
    initialiseOnce();
    try {
        ImagePointer image = openInMemory(picture);
        const Exiv2::ExifData &exif = image->exifData();
        return exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation")) != exif.end();
    } catch (const std::exception &) {
        return false;
    }
}

bool setOrientation(QByteArray *jpeg, QImageIOHandler::Transformations transformation)
{
    initialiseOnce();
    try {
        ImagePointer image = openInMemory(*jpeg);
        const uint16_t value = exifOrientation(transformation);
        // Indexing adds the tag when it is missing, whereas the XMP twin below is changed only
        // where it exists. The pixels stay as they are, and so do the dimension tags.
        image->exifData()["Exif.Image.Orientation"] = value;
        setWhereSet(image->xmpData(), "Xmp.tiff.Orientation", std::to_string(value));
        image->writeMetadata();
        const QByteArray written = contentOf(*image);
        if (written.isEmpty())
            return false;
        *jpeg = written;
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace PictureMetadata
