/*
 * Draws an icon's pixmap into a rectangle of a painter, either for a fixed state or for an
 * animation's progress. Both ways ask the icon for a pixmap at the painter's device ratio and then
 * align it by its logical size.
 */
#include "uilib/icons/drawicon.h"

#include <QPainter>

#include <cmath>

#include "uilib/helpers/recthelpers.h"
#include "uilib/icons/cicon.h"
#include "uilib/paint/paintprimitives.h"

namespace {

double deviceRatio(const QPainter *painter)
{
    return painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
}

QPoint alignedPoint(const QPixmap &pm, const QRect &rect, Qt::Alignment alignment)
{
    // A pixmap's width and height count device pixels, while rect is logical: 30 pixels at ratio
    // 1.5 take up 20.
    const double ratio = pm.devicePixelRatio();
    const QSize logical(qRound(pm.width() / ratio), qRound(pm.height() / ratio));
    return alignedRect(int(alignment), rect, logical, false).topLeft();
}

} // namespace

void drawIcon(CIcon *icon, QPainter *painter, const QRect &rect, Qt::Alignment alignment, const QSize &size,
              const QColor &tint, int state)
{
    if (!icon || !painter)
        return;
    const double dpr = deviceRatio(painter);
    const QPixmap pm = icon->pixmap(dpr, size.isValid() ? size : icon->size(), tint, state);
    if (pm.isNull())
        return;
    QPointF at(alignedPoint(pm, rect, alignment));
    // At ratio 1.5 an x of 3 is device position 4.5; it goes to 5 and back to 3.33, so the pixmap
    // does not start in mid-pixel.
    if (!isWholeRatio(dpr))
        at = QPointF(std::round(at.x() * dpr) / dpr, std::round(at.y() * dpr) / dpr);
    painter->drawPixmap(at, pm);
}

void drawIconWithProgress(CIcon *icon, QPainter *painter, const QRect &rect, Qt::Alignment alignment,
                          const QSize &size, const QColor &tint, const CAnimationWidget *animation)
{
    if (!icon || !painter)
        return;
    const double dpr = deviceRatio(painter);
    const QPixmap pm = icon->paint(dpr, size.isValid() ? size : icon->size(), tint, animation);
    if (pm.isNull())
        return;
    painter->drawPixmap(alignedPoint(pm, rect, alignment), pm);
}
