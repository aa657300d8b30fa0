/*
 * Draws a resize frame's outline and works out its grab area from the dots' positions at the time
 * of the call. Nothing is cached, so both follow the last updateDots of the frame. The frame is
 * borrowed, and without one nothing is drawn and the shape stays empty.
 */
#include "canvas/controls/controlpainter.h"

#include "canvas/controls/controlresize.h"
#include "canvas/controls/dotitemhandle.h"
#include "canvas/controls/viewunits.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

#include <QPainter>

ControlPainter::ControlPainter(ControlResize *frame)
    : m_frame(frame)
{
}

ControlPainter::~ControlPainter() = default;

ControlResize *ControlPainter::frame() const
{
    return m_frame;
}

void ControlPainter::setFrame(ControlResize *frame)
{
    m_frame = frame;
}

void ControlPainter::paint(QPainter *painter)
{
    if (!m_frame)
        return;
    const Cpalette *theme = CStyle::current();
    // Width 0 on a cosmetic pen keeps the line one pixel wide at every zoom; black stands in
    // without a palette.
    QPen pen(theme ? theme->color(1000) : QColor(Qt::black), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);

    QPolygonF outline;
    // The corner dots in ring order, with 4 repeated to close the line.
    for (int index : {4, 5, 6, 7, 4})
        outline << m_frame->dot(index)->pos();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(outline);
    painter->restore();
}

QPainterPath ControlPainter::shape()
{
    QPainterPath path;
    // Hidden dots also make the frame's body ungrabbable.
    if (!m_frame || !m_frame->dotsVisible())
        return path;
    QPolygonF dots;
    for (int index = 0; index < 8; ++index)
        dots << m_frame->dot(index)->pos();
    const QRectF box = m_frame->transform().map(dots).boundingRect().normalized();
    // Half of 30 view pixels leaves a band of 15 around the dots.
    const QSizeF margin = Util::viewToScene(m_frame, QSizeF(30, 30)) / 2;
    path.addRect(box.adjusted(-margin.width(), -margin.height(), margin.width(), margin.height()));
    return path;
}
