#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// JPEG files carrying what a camera and a photo tool leave in them, written
// and read back through libexiv2.
namespace TaggedJpeg {

struct Metadata
{
    QString make;
    QString taken; // DateTimeOriginal
    QString latitude;
    QByteArray profile; // ICC
    int orientation = 0; // 0: no tag

    bool operator==(const Metadata &other) const;
};

// A camera's tags, an Adobe RGB profile and the normal orientation.
Metadata cameraTags();
// A profile for printing inks: its header names CMYK data.
QByteArray cmykProfile();

enum class Encoding { Baseline, Progressive, Cmyk };

// The picture as a JPEG carrying the tags, and what a camera adds to them: a
// thumbnail of the stored pixels and their size in EXIF and XMP, and the
// orientation in XMP too. 4:2:0 chroma (none for CMYK), quality 90. False
// when it cannot be written.
bool write(const QString &path, const QImage &image, const Metadata &tags, Encoding encoding = Encoding::Baseline);
// Empty fields for what the file does not hold or when it cannot be read.
Metadata read(const QString &path);

// The text of an EXIF or XMP tag; empty when it is not set.
QString value(const QString &path, const QString &key);
// The EXIF thumbnail; null when there is none.
QImage thumbnail(const QString &path);
// Gives a picture file of any format libexiv2 writes (TIFF too, as raw
// files are built) the picture as its EXIF thumbnail. False when it cannot.
bool addThumbnail(const QString &path, const QImage &thumbnail);
// "RGB", "CMYK" or "GRAY": the colour model of the JPEG's pixels, or of an
// ICC profile's data.
QString pixelModel(const QString &path);
QString profileModel(const QByteArray &profile);

// For QCOMPARE.
char *toString(const Metadata &metadata);

} // namespace TaggedJpeg
