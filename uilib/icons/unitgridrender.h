#pragma once

#include <QImage>
#include <QSize>

class QSvgRenderer;

// The picture at a device size where one of its units is not a whole number
// of device pixels: rendered finer and brought down unit by unit, so that
// every whole unit of its view box starts on a whole device pixel and a line
// one unit wide stays solid instead of smearing over a grey pixel beside it.
// Units with ink get the spare device pixels first, so its thin lines come
// out equally thick. Pictures with a fractional view box, or drawn smaller
// than one device pixel a unit, are rendered as they are.
QImage renderOnUnitGrid(QSvgRenderer *renderer, const QSize &device, double opacity);
