#pragma once

#include "dialogs/webcam/camerabackend.h"

// The cameras of the multimedia back end.
class QtCameraBackend : public CameraBackend
{
public:
    QList<Camera> availableCameras() const override;
    CameraDevice *createDevice(const QString &deviceName, QObject *parent) override;
};
