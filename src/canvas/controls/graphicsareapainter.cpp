/*
 * Takes the grab area of a selection frame from the selection's path, and leaves the painting
 * empty.
 */
#include "canvas/controls/graphicsareapainter.h"

#include "canvas/controls/controlareaselection.h"
#include "canvas/controls/controlresize.h"

GraphicsAreaPainter::GraphicsAreaPainter(ControlResize *frame, ControlAreaSelection *control)
    : ControlPainter(frame)
    , m_control(control)
{
}

void GraphicsAreaPainter::paint(QPainter *)
{
}

QPainterPath GraphicsAreaPainter::shape()
{
    if (!m_control || !frame())
        return QPainterPath();
    // Subtracting the frame's position brings the path into the frame's own coordinates.
    return m_control->path().translated(-frame()->pos());
}
