/*
 * Dims what lies in just one of two rectangles, the picture and the preview. Setting a target
 * resets the preview to the whole picture, so nothing is dimmed until setRect() or setRectF()
 * changes it.
 */
#include "canvas/controls/resizepreview.h"

#include "canvas/controls/dimcolor.h"
#include "document/graphicsitem.h"

#include <QPainter>

class ResizePreview::Private
{
public:
    QRectF previewRect;
};

ResizePreview::ResizePreview(int id, QObject *parent)
    : AbstractControl(id, parent)
    , d(new Private)
{
}

ResizePreview::~ResizePreview() = default;

void ResizePreview::setTarget(QObject *target)
{
    auto *item = qobject_cast<GraphicsItem *>(target);
    if (!item)
        return;
    // The scene must be told before the target or rectangle changes, because boundingRect()
    // depends on both.
    prepareGeometryChange();
    AbstractControl::setTarget(target);
    d->previewRect = QRectF(QPointF(0, 0), item->size());
    update();
}

QRectF ResizePreview::previewRect() const
{
    return d->previewRect;
}

void ResizePreview::setRect(const QRect &rect)
{
    setRectF(QRectF(rect));
}

void ResizePreview::setRectF(const QRectF &rect)
{
    prepareGeometryChange();
    d->previewRect = rect;
    update();
}

QRectF ResizePreview::boundingRect() const
{
    auto *item = qobject_cast<GraphicsItem *>(target());
    // A larger preview dims a band outside the picture as well.
    return item ? item->boundingRect().united(d->previewRect) : QRectF();
}

void ResizePreview::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    auto *item = qobject_cast<GraphicsItem *>(target());
    if (!item)
        return;
    // Odd-even: the picture outside the kept rectangle, and the kept
    // rectangle outside the picture.
    QPainterPath path;
    // With a 100 x 80 picture and a 50 x 80 preview at the origin, the left half is covered twice
    // and stays clear, while the right half is covered once and is dimmed.
    path.addRect(QRectF(QPointF(0, 0), item->size()));
    path.addPolygon(QPolygonF({d->previewRect.topLeft(), d->previewRect.topRight(), d->previewRect.bottomRight(),
                               d->previewRect.bottomLeft(), d->previewRect.topLeft()}));
    path.closeSubpath();
    path.setFillRule(Qt::OddEvenFill);
    painter->setPen(Qt::NoPen);
    painter->fillPath(path, dimColor());
}
