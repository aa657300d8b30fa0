/*
 * Makes JPEG files with known metadata and reads them back for comparison. write encodes the
 * pixels, closes the file and lets Exiv2 reopen it to add the tags; read returns the same Metadata
 * type, so a test can compare what went in with what came out. Exiv2 signals errors by exceptions,
 * which are caught here and turned into false or into empty or partial results. The colour model
 * can be asked of the JPEG header and of the ICC profile separately.
 */
#include "taggedjpeg.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageWriter>
#include <QtTest>

#include <turbojpeg.h>

// Exiv2 0.27's headers still name std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <memory>

namespace TaggedJpeg {

namespace {

QString exifText(const Exiv2::ExifData &exif, const char *key)
{
    // Looks the key up without adding it; a missing tag gives an empty string.
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    return found == exif.end() ? QString() : QString::fromStdString(found->toString());
}

// A TurboJPEG handle is a plain void pointer, so the owner needs its own way to destroy it.
struct TurboJpegCloser
{
    void operator()(void *handle) const { tjDestroy(handle); }
};
using TurboJpeg = std::unique_ptr<void, TurboJpegCloser>;

QByteArray encodedJpeg(const QImage &image, Encoding encoding)
{
    if (encoding != Encoding::Cmyk) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(90);
        writer.setProgressiveScanWrite(encoding == Encoding::Progressive);
        return writer.write(image) ? jpeg : QByteArray();
    }
    // Stored inverted, as print tools write CMYK: no black ink, each ink the
    // inverse of its colour.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QByteArray inks;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb pixel = rgb.pixel(x, y);
            // A stored 255 means no ink. Pure red (255, 0, 0) becomes 255, 0, 0, 255: no cyan,
            // full magenta and yellow, no black.
            inks.append(char(qRed(pixel))).append(char(qGreen(pixel))).append(char(qBlue(pixel))).append(char(255));
        }
    }
    const TurboJpeg handle(tjInitCompress());
    unsigned char *output = nullptr;
    unsigned long size = 0;
    // The 0 after the width means rows without padding, which is how inks was filled. With output
    // null, TurboJPEG allocates the buffer itself.
    const int failed = tjCompress2(handle.get(), reinterpret_cast<const unsigned char *>(inks.constData()),
                                   rgb.width(), 0, rgb.height(), TJPF_CMYK, &output, &size, TJSAMP_444, 90, 0);
    QByteArray jpeg;
    if (!failed)
        jpeg = QByteArray(reinterpret_cast<const char *>(output), int(size));
    // The buffer came from TurboJPEG and must go back through its own function, after the bytes
    // have been copied and also when compression failed.
    tjFree(output);
    return jpeg;
}

QByteArray thumbnailOf(const QImage &image)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Fits the picture into 160 x 160 with its proportions kept: 400 x 200 becomes 160 x 80.
    image.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32)
        .save(&buffer, "JPEG", 80);
    return jpeg;
}

} // namespace

bool Metadata::operator==(const Metadata &other) const
{
    return make == other.make && taken == other.taken && latitude == other.latitude && profile == other.profile
           && orientation == other.orientation;
}

Metadata cameraTags()
{
    // The latitude is degrees, minutes and seconds as fractions, 59° 56' 3", in the text form
    // Exiv2 both parses and prints, so it compares equal after a round trip.
    return {QStringLiteral("Vorlin Test Camera"), QStringLiteral("2024:06:01 12:34:56"),
            QStringLiteral("59/1 56/1 3/1"), QColorSpace(QColorSpace::AdobeRgb).iccProfile(), 1};
}

QByteArray cmykProfile()
{
    // A header and no tags: enough for what reads the colour model.
    QByteArray profile(132, '\0');
    // An ICC profile begins with its own size, big-endian; 132 fits in the last of the four bytes.
    // It is the 128-byte header plus a four-byte tag count, which stays zero.
    profile[3] = char(132);
    profile[8] = char(4);
    profile.replace(12, 4, "prtr");
    // The colour space field at byte 16, the one profileModel reads.
    profile.replace(16, 4, "CMYK");
    profile.replace(20, 4, "Lab ");
    profile.replace(36, 4, "acsp");
    return profile;
}

bool write(const QString &path, const QImage &image, const Metadata &tags, Encoding encoding)
{
    const QByteArray jpeg = encodedJpeg(image, encoding);
    QFile out(path);
    // The empty check comes first, so a failed encoding does not create or truncate the file.
    if (jpeg.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(jpeg) != jpeg.size())
        return false;
    // Closed before Exiv2 opens the same path, so that the buffered bytes are on disk for it to
    // parse.
    out.close();
    try {
        auto file = Exiv2::ImageFactory::open(path.toStdString());
        file->readMetadata();
        Exiv2::ExifData &exif = file->exifData();
        exif["Exif.Image.Make"] = tags.make.toStdString();
        exif["Exif.Photo.DateTimeOriginal"] = tags.taken.toStdString();
        exif["Exif.GPSInfo.GPSLatitude"] = tags.latitude.toStdString();
        // The size is written in EXIF and again in XMP below, so code that changes the picture has
        // both copies to keep in step.
        exif["Exif.Photo.PixelXDimension"] = uint32_t(image.width());
        exif["Exif.Photo.PixelYDimension"] = uint32_t(image.height());
        const QByteArray small = thumbnailOf(image);
        Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte *>(small.constData()),
                                                long(small.size()));
        Exiv2::XmpData &xmp = file->xmpData();
        xmp["Xmp.tiff.ImageWidth"] = std::to_string(image.width());
        xmp["Xmp.tiff.ImageLength"] = std::to_string(image.height());
        xmp["Xmp.exif.PixelXDimension"] = std::to_string(image.width());
        xmp["Xmp.exif.PixelYDimension"] = std::to_string(image.height());
        // Orientation 0 stands for no tag at all, in EXIF and XMP alike; read gives 0 back for a
        // missing tag, so the comparison still holds.
        if (tags.orientation) {
            exif["Exif.Image.Orientation"] = uint16_t(tags.orientation);
            xmp["Xmp.tiff.Orientation"] = std::to_string(tags.orientation);
        }
        if (!tags.profile.isEmpty()) {
            Exiv2::DataBuf profile(reinterpret_cast<const Exiv2::byte *>(tags.profile.constData()),
                                   long(tags.profile.size()));
            file->setIccProfile(profile);
        }
        // The tags reach the file only here. An exception before this leaves the untagged JPEG on
        // disk and returns false.
        file->writeMetadata();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

Metadata read(const QString &path)
{
    Metadata found;
    try {
        auto file = Exiv2::ImageFactory::open(path.toStdString());
        file->readMetadata();
        const Exiv2::ExifData &exif = file->exifData();
        found.make = exifText(exif, "Exif.Image.Make");
        found.taken = exifText(exif, "Exif.Photo.DateTimeOriginal");
        found.latitude = exifText(exif, "Exif.GPSInfo.GPSLatitude");
        // A missing or non-numeric text converts to 0.
        found.orientation = exifText(exif, "Exif.Image.Orientation").toInt();
        if (file->iccProfileDefined()) {
            // The buffer belongs to the image object, so the bytes are copied before that goes out
            // of scope.
            const Exiv2::DataBuf *profile = file->iccProfile();
            found.profile = QByteArray(reinterpret_cast<const char *>(profile->pData_), int(profile->size_));
        }
    } catch (const std::exception &) {
    }
    // After an exception this holds the fields read up to then.
    return found;
}

QString value(const QString &path, const QString &key)
{
    try {
        auto file = Exiv2::ImageFactory::open(path.toStdString());
        file->readMetadata();
        // The prefix chooses the XMP data; other keys are looked up as EXIF. A malformed key
        // throws and so gives the same empty string as an absent tag.
        if (key.startsWith(QLatin1String("Xmp."))) {
            const auto found = file->xmpData().findKey(Exiv2::XmpKey(key.toStdString()));
            return found == file->xmpData().end() ? QString() : QString::fromStdString(found->toString());
        }
        return exifText(file->exifData(), key.toLatin1().constData());
    } catch (const std::exception &) {
        return QString();
    }
}

QImage thumbnail(const QString &path)
{
    try {
        auto file = Exiv2::ImageFactory::open(path.toStdString());
        file->readMetadata();
        const Exiv2::DataBuf data = Exiv2::ExifThumbC(file->exifData()).copy();
        // Without a thumbnail the data is empty and the image comes out null.
        return QImage::fromData(data.pData_, int(data.size_));
    } catch (const std::exception &) {
        return QImage();
    }
}

bool addThumbnail(const QString &path, const QImage &thumbnail)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!thumbnail.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 80))
        return false;
    try {
        auto file = Exiv2::ImageFactory::open(path.toStdString());
        file->readMetadata();
        Exiv2::ExifData &exif = file->exifData();
        // Replaces a Make that is already there, so a test comparing that tag afterwards sees this
        // one.
        exif["Exif.Image.Make"] = std::string("Vorlin Test Scanner");
        Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte *>(jpeg.constData()),
                                                long(jpeg.size()));
        // Rewrites the metadata and leaves the compressed picture as it was, without another lossy
        // encoding.
        file->writeMetadata();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QString pixelModel(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray jpeg = file.readAll();
    const TurboJpeg handle(tjInitDecompress());
    int width = 0, height = 0, subsampling = 0, colourSpace = 0;
    // Nonzero means the header could not be parsed. Just the header is read, so the pixels may
    // still be damaged.
    if (tjDecompressHeader3(handle.get(), reinterpret_cast<const unsigned char *>(jpeg.constData()),
                            static_cast<unsigned long>(jpeg.size()), &width, &height, &subsampling, &colourSpace))
        return QString();
    // YCCK is CMYK with its colour inks transformed for compression, so both count as CMYK. In the
    // same way YCbCr is reported as RGB below.
    if (colourSpace == TJCS_CMYK || colourSpace == TJCS_YCCK)
        return QStringLiteral("CMYK");
    return colourSpace == TJCS_GRAY ? QStringLiteral("GRAY") : QStringLiteral("RGB");
}

QString profileModel(const QByteArray &profile)
{
    // The field is four characters filled with spaces: "RGB " is trimmed to "RGB", which matches
    // the names pixelModel gives. A profile of 16 bytes or fewer yields an empty string.
    return QString::fromLatin1(profile.mid(16, 4)).trimmed();
}

char *toString(const Metadata &metadata)
{
    const QString text = QStringLiteral("make=%1 taken=%2 latitude=%3 profile=%4 bytes orientation=%5")
                             .arg(metadata.make, metadata.taken, metadata.latitude)
                             .arg(metadata.profile.size())
                             .arg(metadata.orientation);
    // Qt Test frees the returned text with delete[], which qstrdup's memory is made for. Profiles
    // appear by size alone, so two of equal length but different content print the same.
    return qstrdup(text.toUtf8().constData());
}

} // namespace TaggedJpeg
