#pragma once

class ControlRotate;

// What a rotation frame reports to the control that owns it; the frame's
// constructor writes itself into rotateFrame(). Angles are in degrees.
class RotateHandler
{
public:
    RotateHandler();
    virtual ~RotateHandler();

    ControlRotate *rotateFrame() const;

    virtual void rotationStarted(double angle) = 0;
    virtual void rotationChanged(double angle) = 0;
    virtual void rotationFinished(double angle) = 0;

private:
    RotateHandler(const RotateHandler &) = delete;
    RotateHandler &operator=(const RotateHandler &) = delete;

    friend class ControlRotate;
    ControlRotate *m_frame = nullptr;
};
