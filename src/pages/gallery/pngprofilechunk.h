#pragma once

#include <QByteArray>

// The colour profile chunk (iCCP) of a PNG file, written here: libexiv2 0.27
// gives it an empty profile name, which PNG forbids, and readers that check
// the name drop the chunk and with it the profile.
namespace PngProfileChunk {

// The PNG with the profile in an iCCP chunk named "ICC profile" right after
// its header, in place of any profile or sRGB chunk it had. False, with png
// unchanged, when it is no PNG.
bool embed(QByteArray *png, const QByteArray &profile);

} // namespace PngProfileChunk
