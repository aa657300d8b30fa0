#pragma once

#include <QPainterPath>

class ControlResize;
class QPainter;

// How a resize frame looks and where it can be grabbed. The default draws a
// solid outline through the corner dots and is grabbed over the dots' box.
class ControlPainter
{
public:
    explicit ControlPainter(ControlResize *frame = nullptr);
    virtual ~ControlPainter();

    ControlResize *frame() const;
    void setFrame(ControlResize *frame);

    virtual void paint(QPainter *painter);
    // In the frame's coordinates.
    virtual QPainterPath shape();

private:
    ControlPainter(const ControlPainter &) = delete;
    ControlPainter &operator=(const ControlPainter &) = delete;

    ControlResize *m_frame;
};
