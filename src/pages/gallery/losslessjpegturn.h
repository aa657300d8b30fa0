#pragma once

#include <QByteArray>
#include <QImageIOHandler>

// Turns and flips of a JPEG done on its coded blocks, without decoding: the
// picture loses nothing, and every marker segment (EXIF, ICC profile, XMP,
// comments) is carried over as it was, the orientation tag included. A
// progressive JPEG stays progressive.
namespace LosslessJpegTurn {

// The JPEG with its pixels transformed as Qt names it (mirror or flip first,
// then a quarter turn to the right). Empty when the transform cannot be
// exact: a turn moves the blocks at the picture's edge, and a partial block
// there would be cut off or land inside the picture.
QByteArray transformed(const QByteArray &jpeg, QImageIOHandler::Transformations transformation);

// Whether the coded blocks fill the picture both ways, so that every turn and
// flip of it is exact, and so is every one after it.
bool fillsWholeBlocks(const QByteArray &jpeg);

} // namespace LosslessJpegTurn
