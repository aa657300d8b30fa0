#pragma once

#include <QByteArray>

class QImage;

// A BMP that keeps a picture's transparency: 32 bits a pixel with an alpha
// mask in a version 4 header, which Qt's own BMP writer never makes (it
// writes 24 bits and drops the alpha).
namespace BmpWithAlpha {

// Whether any pixel of the picture is not fully opaque.
bool isTranslucent(const QImage &image);
// The picture's file; empty when it is too large for the format or its
// pixels cannot be had.
QByteArray encode(const QImage &image);

} // namespace BmpWithAlpha
