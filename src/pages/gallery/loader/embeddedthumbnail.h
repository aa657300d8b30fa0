#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The small pictures a photo file carries of itself: the EXIF thumbnail of a
// JPEG or TIFF and the previews of a raw file (through libexiv2), the
// thumbnail items of a HEIF or AVIF file (through libheif). Reading one costs
// a small part of a decode of the photo. Any thread.
class EmbeddedThumbnail
{
public:
    // The smallest of the file's own pictures whose sides are at least those
    // of cover, else the largest; upright, and scaled into bound when larger.
    // Null when the file carries none or it cannot be read.
    static QImage read(const QString &path, const QSize &cover, const QSize &bound);

    // Whether both sides of the picture are at least those of cover.
    static bool covers(const QImage &picture, const QSize &cover);
};
