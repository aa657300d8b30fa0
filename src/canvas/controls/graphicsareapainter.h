#pragma once

#include "canvas/controls/controlpainter.h"

class ControlAreaSelection;

// The frame of a rectangle or ellipse selection draws nothing (the control
// outlines the area itself) and is grabbed anywhere inside the area.
class GraphicsAreaPainter : public ControlPainter
{
public:
    GraphicsAreaPainter(ControlResize *frame, ControlAreaSelection *control);

    void paint(QPainter *painter) override;
    QPainterPath shape() override;

private:
    ControlAreaSelection *m_control;
};
