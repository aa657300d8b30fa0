#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QImageReader;

namespace ImageFileReader {

// Larger pictures are refused before decoding: a header can claim any size,
// and the buffer would be allocated before the data proves it wrong.
constexpr int MaxSide = 16384;
constexpr qint64 MaxPixels = qint64(MaxSide) * MaxSide;

// Whether the size the reader's header claims stays within MaxPixels; a
// reader that cannot tell its size passes. Every decode of outside files
// asks first.
bool withinPixelLimit(QImageReader &reader);
bool withinPixelLimit(const QSize &size);

// The size the file's header claims when it is more than MaxPixels; an
// invalid size for any other file.
QSize sizeOverLimit(const QString &path);

// What the user is told of such a file: its size and the limit, in two lines.
QString overLimitText(const QSize &size);

// The picture with its stored orientation applied; null when the file is no
// readable picture or claims more than MaxPixels.
QImage read(const QString &path);

} // namespace ImageFileReader
