#pragma once

#include <QImage>
#include <QString>

// HEIC files as phones write them, through libheif: the picture with a
// thumbnail item, both carrying the turn in the container.
namespace HeicFile {

// The thumbnail fits a square of thumbnailSide; none when 0. orientation
// (EXIF's 1 to 8) is written as the container's turn and, with
// exifOrientation, as an EXIF orientation too. The pixels given are those
// shown upright. False when it cannot be written.
bool write(const QString &path, const QImage &upright, int thumbnailSide, int orientation = 1,
           bool exifOrientation = false);

} // namespace HeicFile
