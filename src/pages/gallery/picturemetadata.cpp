#include "pages/gallery/picturemetadata.h"

#include <QMutex>

// Exiv2 0.27's headers still name std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <exception>
#include <string>

namespace PictureMetadata {

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
using ImagePointer = Exiv2::Image::AutoPtr;
#pragma GCC diagnostic pop

void initialiseOnce()
{
    static const bool ready = [] {
        // Warnings about odd but readable tags would only fill the log.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::error);
        return Exiv2::XmpParser::initialize();
    }();
    Q_UNUSED(ready)
}

ImagePointer openInMemory(const QByteArray &data)
{
    ImagePointer image =
        Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(data.constData()), long(data.size()));
    image->readMetadata();
    return image;
}

bool hasMetadata(Exiv2::Image &image)
{
    return !image.exifData().empty() || !image.iptcData().empty() || !image.xmpData().empty()
           || image.iccProfileDefined() || !image.comment().empty();
}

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

void makeUpright(Exiv2::Image &image)
{
    Exiv2::ExifData &exif = image.exifData();
    setWhereSet(exif, "Exif.Image.Orientation", "1");
    setWhereSet(exif, "Exif.Photo.PixelXDimension", std::to_string(image.pixelWidth()));
    setWhereSet(exif, "Exif.Photo.PixelYDimension", std::to_string(image.pixelHeight()));
    setWhereSet(image.xmpData(), "Xmp.tiff.Orientation", "1");
}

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
        if (!hasMetadata(*source))
            return true;
        ImagePointer target = openInMemory(*turned);
        target->setExifData(source->exifData());
        target->setIptcData(source->iptcData());
        target->setXmpData(source->xmpData());
        target->setComment(source->comment());
        if (source->iccProfileDefined()) {
            // Carried as it was, also a profile that looks odd.
            Exiv2::DataBuf profile(source->iccProfile()->pData_, source->iccProfile()->size_);
            target->setIccProfile(profile, false);
        } else {
            target->clearIccProfile();
        }
        makeUpright(*target);
        target->writeMetadata();
        const QByteArray written = contentOf(*target);
        if (written.isEmpty())
            return false;
        *turned = written;
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace PictureMetadata
