#pragma once

#include <QByteArray>

// The metadata of picture files, read and written through libexiv2.
namespace PictureMetadata {

// Writes the metadata of original (EXIF, IPTC, XMP, ICC profile and comment)
// into the encoded picture turned, for a picture whose pixels now stand
// upright: the orientation tags become normal and the pixel dimension tags
// take turned's size. An original without metadata leaves turned as it is.
// False, with turned unchanged, when either cannot be read or written.
bool carryOverUpright(const QByteArray &original, QByteArray *turned);

} // namespace PictureMetadata
