/*
 * Feeds the widget's current geometry and a target rectangle to animateTo, then applies each
 * intermediate rectangle as a move followed by width and height.
 */
#include "uilib/animation/canimationgeom.h"

#include <QWidget>

CAnimationGeom::CAnimationGeom(QWidget *widget)
    : CAnimationBase(widget)
{
}

void CAnimationGeom::animateGeometry(const QRect &target, bool animate, int duration, bool wait)
{
    QWidget *w = widget();
    if (!w)
        return;
    setDuration(duration);
    animateTo(w->geometry(), target, animate, wait);
}

void CAnimationGeom::applyValue(const QVariant &value)
{
    QWidget *w = widget();
    if (!w)
        return;
    const QRect r = value.toRect();
    w->move(r.topLeft());
    // A Fixed direction gets its minimum and maximum changed with the size, because a plain resize
    // would be held back by the old limits.
    if (w->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed)
        w->setFixedWidth(r.width());
    else
        w->resize(r.width(), w->height());
    if (w->sizePolicy().verticalPolicy() == QSizePolicy::Fixed)
        w->setFixedHeight(r.height());
    else
        w->resize(w->width(), r.height());
}
