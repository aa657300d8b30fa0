#pragma once

#include "canvas/collage/collagesetting.h"

#include <QImage>

// The pictures that some templates lay over or under their cells. Wherever a
// cell shows through, the picture is fully transparent, cut from the cell's
// own outline.
class CollagePictures
{
public:
    // A strip of tape filling a picture of `size`.
    static QImage tape(const QSize &size);
    // A social-network post around the two cells of `setting`: the photo and the avatar.
    static QImage post(const Collage::Setting &setting);
    // Three tilted post cards, each around one photo cell and its avatar cell.
    static QImage posts(const Collage::Setting &setting);
};
