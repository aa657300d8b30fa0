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

// The picture as a JPEG carrying the tags; false when it cannot be written.
bool write(const QString &path, const QImage &image, const Metadata &tags);
// Empty fields for what the file does not hold or when it cannot be read.
Metadata read(const QString &path);

// For QCOMPARE.
char *toString(const Metadata &metadata);

} // namespace TaggedJpeg
