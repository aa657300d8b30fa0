#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRectF>

// One finished blur stroke, or the piece of a stroke painted on one mouse
// event: its centre line and brush in layer coordinates and, once finished,
// the blurred pixels under it.
struct BlurElement
{
    QPainterPath path;
    double radius = 1;
    double strength = 1;
    QImage image;
    QRectF rect;
};
