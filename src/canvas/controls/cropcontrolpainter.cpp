/*
 * Draws the crop frame and gives the area that grabs it, both from the live state of the
 * ControlResize behind frame(). The dashed outline and the grab area share cornerOutline(), so
 * they follow the same corner dots, while the grid is computed from the frame's rect(). Without a
 * frame nothing is drawn and the shape is empty.
 */
#include "canvas/controls/cropcontrolpainter.h"

#include "canvas/controls/controlresize.h"
#include "canvas/controls/dotitemhandle.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

#include <QPainter>

namespace {

QPolygonF cornerOutline(const ControlResize *frame)
{
    QPolygonF outline;
    // Dot 4 comes twice because drawPolyline() does not join the last point to the first.
    for (int index : {4, 5, 6, 7, 4})
        outline << frame->dot(index)->pos();
    return outline;
}

} // namespace

void CropControlPainter::paint(QPainter *painter)
{
    ControlResize *resizeFrame = frame();
    if (!resizeFrame)
        return;
    const Cpalette *theme = CStyle::current();
    QColor color = theme ? theme->color(1004) : QColor(Qt::white);
    QPen pen(color, 0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    pen.setDashPattern({6, 6});

    painter->save();
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(cornerOutline(resizeFrame));

    // The dashed pen holds its own copy of the colour, so only the grid becomes half transparent.
    color.setAlphaF(0.5);
    QPen grid(color, 0, Qt::SolidLine);
    grid.setCosmetic(true);
    painter->setPen(grid);
    const QRectF r = resizeFrame->rect();
    for (int i = 1; i <= 2; ++i) {
        // For a width of 300 the lines fall at left + 100 and left + 200.
        const double x = r.left() + r.width() * i / 3;
        const double y = r.top() + r.height() * i / 3;
        painter->drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        painter->drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
    painter->restore();
}

QPainterPath CropControlPainter::shape()
{
    QPainterPath path;
    if (ControlResize *resizeFrame = frame())
        path.addPolygon(cornerOutline(resizeFrame));
    return path;
}
