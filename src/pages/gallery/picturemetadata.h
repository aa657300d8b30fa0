#pragma once

#include <QByteArray>
#include <QImageIOHandler>

// The metadata of picture files, read and written through libexiv2.
namespace PictureMetadata {

// Writes the metadata of original (EXIF, IPTC, XMP, ICC profile and comment)
// into the encoded picture turned, for a picture whose pixels now stand
// upright: the orientation tags become normal, the pixel dimension tags
// (EXIF and XMP) take turned's size, an EXIF thumbnail is made again from
// turned's pixels and a CMYK profile is dropped when turned's pixels are not
// CMYK. An original without metadata leaves turned as it is. False, with
// turned unchanged, when either cannot be read or written.
bool carryOverUpright(const QByteArray &original, QByteArray *turned);

// Whether the picture's EXIF names an orientation, normal or not; false
// also when it cannot be read.
bool hasOrientation(const QByteArray &picture);

// Sets the orientation of the JPEG, the transformation that shows its stored
// pixels as meant: in EXIF, which is added where the file has none, and in
// XMP where it is set. Pixels, sizes and the thumbnail of the stored pixels
// stay as they are. False, with jpeg unchanged, when it cannot be written.
bool setOrientation(QByteArray *jpeg, QImageIOHandler::Transformations transformation);

} // namespace PictureMetadata
