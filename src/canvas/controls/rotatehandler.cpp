/*
 * Gives access to the frame pointer, which is null until a ControlRotate sets it.
 */
#include "canvas/controls/rotatehandler.h"

RotateHandler::RotateHandler() = default;

RotateHandler::~RotateHandler() = default;

ControlRotate *RotateHandler::rotateFrame() const
{
    return m_frame;
}
