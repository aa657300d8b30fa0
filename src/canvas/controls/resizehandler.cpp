/*
 * Default reactions to a resize frame's reports: they keep the frame's rectangles current, and do
 * nothing while no frame is set.
 */
#include "canvas/controls/resizehandler.h"

#include "canvas/controls/controlresize.h"

ResizeHandler::ResizeHandler() = default;

ResizeHandler::~ResizeHandler() = default;

ControlResize *ResizeHandler::resizeFrame() const
{
    return m_frame;
}

void ResizeHandler::resizeStarted(const QRectF &rect)
{
    if (m_frame)
        m_frame->setCurrentRect(rect);
}

void ResizeHandler::resizeFinished(const QRectF &rect)
{
    if (!m_frame)
        return;
    // The finished rectangle becomes the start of the next drag.
    m_frame->setStartRect(rect);
    m_frame->updateDots();
}

void ResizeHandler::framePressed()
{
}

void ResizeHandler::frameReleased()
{
}

void ResizeHandler::frameDoubleClicked(QGraphicsSceneMouseEvent *)
{
}
