#pragma once

#include <QPointF>
#include <QRectF>

class ControlResize;
class QGraphicsSceneMouseEvent;

// What a resize frame reports to the control that owns it. The frame's
// constructor writes itself into resizeFrame(); the owner decides what the
// reported rectangles and positions do.
class ResizeHandler
{
public:
    ResizeHandler();
    virtual ~ResizeHandler();

    ControlResize *resizeFrame() const;

    // A dot was pressed; rect is the frame's start rectangle.
    virtual void resizeStarted(const QRectF &rect);
    // A dot moved; rect is the new frame in the frame's parent coordinates.
    virtual void resizeChanged(const QRectF &rect) = 0;
    // The dot was released; rect is the frame's current rectangle.
    virtual void resizeFinished(const QRectF &rect);
    virtual void framePressed();
    // The frame is about to move to pos; the result is where it goes.
    virtual QPointF constrainFramePos(const QPointF &pos) = 0;
    virtual void frameReleased();
    virtual void frameDoubleClicked(QGraphicsSceneMouseEvent *event);

private:
    ResizeHandler(const ResizeHandler &) = delete;
    ResizeHandler &operator=(const ResizeHandler &) = delete;

    friend class ControlResize;
    ControlResize *m_frame = nullptr;
};
