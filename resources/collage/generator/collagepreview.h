#pragma once

#include "canvas/collage/collagesetting.h"

#include <QHash>
#include <QImage>

// A template drawn from its own cells: tiles on the frame colour, with the
// template's background and foreground pictures where they are given.
class CollagePreview
{
public:
    // `pictures` maps picture paths of the record to their images; a picture
    // missing from it is left out. The longer side of the result is `longSide`.
    static QImage render(const Collage::Setting &setting, const QHash<QString, QImage> &pictures,
                         int longSide);
    // The same for the template's cells laid out on another canvas, without pictures.
    static QImage renderCells(const Collage::Setting &setting, const QSizeF &canvas, int longSide);
};
