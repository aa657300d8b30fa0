/*
 * Holds the constructor and destructor of the abstract camera device.
 */
#include "dialogs/webcam/cameradevice.h"

CameraDevice::CameraDevice(QObject *parent)
    : QObject(parent)
{
}

CameraDevice::~CameraDevice() = default;
