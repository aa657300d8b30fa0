#pragma once

#include <QSize>
#include <QString>

class QImageReader;

// Sizing of a reader's picture as it will be delivered: with its stored
// orientation applied, so that bounds hold for portrait photos too.
namespace ScaledReader {

// The picture's size upright; invalid when the reader cannot tell it.
QSize uprightSize(QImageReader &reader);
// The size of the file's picture upright, an AVIF's as libheif turns it.
QSize uprightSize(const QString &path);
// Decodes at the given upright size (the reader scales before it turns).
void setUprightScaledSize(QImageReader &reader, const QSize &size);

} // namespace ScaledReader
