#pragma once

#include <QPointF>
#include <QTransform>

class ControlResize;

namespace Util {

// A turn by degrees about a point.
QTransform rotationAbout(const QPointF &centre, double degrees);

// Where a frame dragged by its body to pos may go: its top-left kept so that
// the whole frame stays inside its limits, both turned by the frame's angle
// about the limits' centre. pos unchanged for a frame without limits.
QPointF keepFrameInsideLimits(const ControlResize *frame, const QPointF &pos);

} // namespace Util
