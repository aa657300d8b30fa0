/*
 * Hands out the camera back end in use: the one given to setInstance, or else a shared
 * QtCameraBackend created when first needed.
 */
#include "dialogs/webcam/camerabackend.h"

#include "dialogs/webcam/qtcamerabackend.h"

namespace {

CameraBackend *&chosenCameraBackend()
{
    static CameraBackend *backend = nullptr;
    return backend;
}

} // namespace

CameraBackend::~CameraBackend() = default;

CameraBackend *CameraBackend::instance()
{
    if (CameraBackend *chosen = chosenCameraBackend())
        return chosen;
    static QtCameraBackend multimedia;
    return &multimedia;
}

void CameraBackend::setInstance(CameraBackend *backend)
{
    chosenCameraBackend() = backend;
}
