#include "taggedjpeg.h"

#include <QColorSpace>
#include <QtTest>

// Exiv2 0.27's headers still name std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

namespace TaggedJpeg {

namespace {

QString exifText(const Exiv2::ExifData &exif, const char *key)
{
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    return found == exif.end() ? QString() : QString::fromStdString(found->toString());
}

} // namespace

bool Metadata::operator==(const Metadata &other) const
{
    return make == other.make && taken == other.taken && latitude == other.latitude && profile == other.profile
           && orientation == other.orientation;
}

Metadata cameraTags()
{
    return {QStringLiteral("Vorlin Test Camera"), QStringLiteral("2024:06:01 12:34:56"),
            QStringLiteral("59/1 56/1 3/1"), QColorSpace(QColorSpace::AdobeRgb).iccProfile(), 1};
}

bool write(const QString &path, const QImage &image, const Metadata &tags)
{
    if (!image.save(path, "JPEG", 90))
        return false;
    try {
        auto file = Exiv2::ImageFactory::open(path.toStdString());
        file->readMetadata();
        Exiv2::ExifData &exif = file->exifData();
        exif["Exif.Image.Make"] = tags.make.toStdString();
        exif["Exif.Photo.DateTimeOriginal"] = tags.taken.toStdString();
        exif["Exif.GPSInfo.GPSLatitude"] = tags.latitude.toStdString();
        if (tags.orientation)
            exif["Exif.Image.Orientation"] = uint16_t(tags.orientation);
        if (!tags.profile.isEmpty()) {
            Exiv2::DataBuf profile(reinterpret_cast<const Exiv2::byte *>(tags.profile.constData()),
                                   long(tags.profile.size()));
            file->setIccProfile(profile);
        }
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
        found.orientation = exifText(exif, "Exif.Image.Orientation").toInt();
        if (file->iccProfileDefined()) {
            const Exiv2::DataBuf *profile = file->iccProfile();
            found.profile = QByteArray(reinterpret_cast<const char *>(profile->pData_), int(profile->size_));
        }
    } catch (const std::exception &) {
    }
    return found;
}

char *toString(const Metadata &metadata)
{
    const QString text = QStringLiteral("make=%1 taken=%2 latitude=%3 profile=%4 bytes orientation=%5")
                             .arg(metadata.make, metadata.taken, metadata.latitude)
                             .arg(metadata.profile.size())
                             .arg(metadata.orientation);
    return qstrdup(text.toUtf8().constData());
}

} // namespace TaggedJpeg
