#pragma once

#include <QColor>
#include <QPainterPath>

// One free-hand stroke of the pen layer, in layer coordinates.
struct PenStroke
{
    QPainterPath path;
    QColor color = Qt::black;
    double width = 1.0;
    double opacity = 1.0; // 0 to 1, one value for the whole stroke
    bool erase = false;   // clears what is under it to transparency
};
