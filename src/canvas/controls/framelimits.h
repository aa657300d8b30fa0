#pragma once

#include <QPointF>

class ControlResize;

namespace Util {

// Where a frame dragged by its body to pos may go: its top-left kept so that
// the whole frame stays inside its limits, both turned by the frame's angle
// about the limits' centre. pos unchanged for a frame without limits.
QPointF keepFrameInsideLimits(const ControlResize *frame, const QPointF &pos);

} // namespace Util
