/*
 * Keeps a turned frame inside its limits by undoing the turn, clamping along plain axes and
 * turning the result back.
 */
#include "canvas/controls/framelimits.h"

#include "canvas/controls/controlresize.h"

#include <algorithm>

namespace Util {

QTransform rotationAbout(const QPointF &centre, double degrees)
{
    QTransform t;
    // QTransform applies the last call to a point first. Turning (20, 10) by 90 degrees about (10,
    // 10) gives (10, 0), (0, 10), then (10, 20).
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    t.translate(-centre.x(), -centre.y());
    return t;
}

QPointF keepFrameInsideLimits(const ControlResize *frame, const QPointF &pos)
{
    const QRectF limits = frame->limits();
    if (limits.isNull())
        return pos;
    const QSizeF size = frame->rect().size();
    const QTransform turn = rotationAbout(limits.center(), frame->rotation());
    QPointF q = turn.inverted().map(pos);
    // With limits from 0 to 100 and a width of 30, x = 90 becomes 70. The upper bound is applied
    // last, so a frame wider than its limits is aligned to their right edge.
    q.setX(std::min(std::max(limits.left(), q.x()), limits.right() - size.width()));
    q.setY(std::min(std::max(limits.top(), q.y()), limits.bottom() - size.height()));
    return turn.map(q);
}

} // namespace Util
