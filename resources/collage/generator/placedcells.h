#pragma once

#include "canvas/collage/collagesetting.h"

#include <QPainterPath>
#include <QVector>

// The cells of a template as they stand on the canvas: each outline turned by
// its cell's rotation about the top-left corner of its bounding rectangle,
// listed from the bottom of the stack to the top.
class PlacedCells
{
public:
    struct Cell
    {
        int index = 0;
        int z = 2;
        double rotation = 0;
        QPainterPath outline;   // canvas coordinates, rotation applied
    };

    static QVector<Cell> of(const Collage::Setting &setting);
    static QVector<Cell> of(const Collage::Setting &setting, const QSizeF &canvas);
};
