#include "canvas/controls/framelimits.h"

#include "canvas/controls/controlresize.h"

#include <QTransform>

#include <algorithm>

namespace Util {

QPointF keepFrameInsideLimits(const ControlResize *frame, const QPointF &pos)
{
    const QRectF limits = frame->limits();
    if (limits.isNull())
        return pos;
    const QSizeF size = frame->rect().size();
    const QPointF c = limits.center();
    QTransform turn;
    turn.translate(c.x(), c.y());
    turn.rotate(frame->rotation());
    turn.translate(-c.x(), -c.y());
    QPointF q = turn.inverted().map(pos);
    q.setX(std::min(std::max(limits.left(), q.x()), limits.right() - size.width()));
    q.setY(std::min(std::max(limits.top(), q.y()), limits.bottom() - size.height()));
    return turn.map(q);
}

} // namespace Util
