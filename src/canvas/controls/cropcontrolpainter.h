#pragma once

#include "canvas/controls/controlpainter.h"

// The crop frame: a dashed outline through the corner dots and a
// rule-of-thirds grid; the whole area inside grabs the frame.
class CropControlPainter : public ControlPainter
{
public:
    using ControlPainter::ControlPainter;

    void paint(QPainter *painter) override;
    QPainterPath shape() override;
};
