#pragma once

#include <QImage>
#include <QString>

class QImageReader;

namespace ImageFileReader {

// Larger pictures are refused before decoding: a header can claim any size,
// and the buffer would be allocated before the data proves it wrong.
constexpr qint64 MaxPixels = qint64(16384) * 16384;

// Whether the size the reader's header claims stays within MaxPixels; a
// reader that cannot tell its size passes. Every decode of outside files
// asks first.
bool withinPixelLimit(QImageReader &reader);

// The picture with its stored orientation applied; null when the file is no
// readable picture or claims more than MaxPixels.
QImage read(const QString &path);

} // namespace ImageFileReader
