/*
 * Builds the outline in device pixels from logical measures: size arrives already scaled, while
 * margins, radii and x are multiplied by the ratio here. The three placement methods work out x
 * and hand it to outline(), which joins box and triangle into one path. A null border gives an
 * empty path.
 */
#include "app/theme/pointeroutline.h"

#include <QPolygonF>
#include <QWidget>

#include "uilib/windows/cborder.h"

namespace {

QRectF boxOf(CBorder *border, const QSizeF &size, qreal ratio)
{
    const QMargins m = border->shadowMargins();
    return QRectF(m.left() * ratio, m.top() * ratio, size.width() - (m.left() + m.right()) * ratio,
                  size.height() - (m.top() + m.bottom()) * ratio);
}

} // namespace

QPainterPath PointerOutline::outline(CBorder *border, const QSizeF &size, qreal ratio, qreal x)
{
    if (!border)
        return QPainterPath();
    // An anchor at the top edge puts the pop-up above it, so the box gives up height at the bottom
    // and the pointer hangs down there.
    const bool below = border->anchor().first == Qt::TopEdge;
    const qreal h = pointerHeight * ratio;
    const qreal half = pointerWidth * ratio / 2;
    QRectF box = boxOf(border, size, ratio);
    if (below)
        box.setBottom(box.bottom() - h);
    else
        box.setTop(box.top() + h);

    const CornerRadii r = border->radii();
    QPainterPath path;
    path.addRoundedRect(box, r.topLeft * ratio, r.topLeft * ratio);
    // Keep the pointer on the straight part of the edge.
    const qreal corner = qMax(r.topLeft, r.bottomLeft) * ratio;
    // With ratio 1, radius 4 and x = 0 the centre moves to 4 + 6 = 10 from the box's left.
    const qreal cx = qBound(box.left() + corner + half, box.left() + x * ratio, box.right() - corner - half);
    QPolygonF triangle;
    if (below)
        triangle << QPointF(cx - half, box.bottom()) << QPointF(cx, box.bottom() + h) << QPointF(cx + half, box.bottom());
    else
        triangle << QPointF(cx - half, box.top()) << QPointF(cx, box.top() - h) << QPointF(cx + half, box.top());
    QPainterPath pointer;
    pointer.addPolygon(triangle);
    pointer.closeSubpath();
    return path.united(pointer);
}

QPainterPath PointerOutline::atParent(CBorder *border, const QSizeF &size, qreal ratio)
{
    if (!border)
        return QPainterPath();
    QWidget *window = border->window();
    QWidget *parent = window ? window->parentWidget() : nullptr;
    const qreal logicalWidth = size.width() / ratio;
    const QMargins m = border->shadowMargins();
    qreal x = (logicalWidth - m.left() - m.right()) / 2;
    if (parent && window) {
        // Going through global coordinates relates the two widgets; the left margin comes off
        // because outline() counts x from the box, not the window.
        const QPoint centre = window->mapFromGlobal(parent->mapToGlobal(parent->rect().center()));
        x = centre.x() - m.left();
    }
    return outline(border, size, ratio, x);
}

QPainterPath PointerOutline::centred(CBorder *border, const QSizeF &size, qreal ratio)
{
    const QMargins m = border ? border->shadowMargins() : QMargins();
    return outline(border, size, ratio, (size.width() / ratio - m.left() - m.right()) / 2);
}

QPainterPath PointerOutline::nearLeft(CBorder *border, const QSizeF &size, qreal ratio)
{
    return outline(border, size, ratio, 20);
}
