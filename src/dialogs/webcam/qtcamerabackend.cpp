/*
 * Lists the cameras Qt reports and creates a device for one of them by name.
 */
#include "dialogs/webcam/qtcamerabackend.h"

#include "dialogs/webcam/qtcameradevice.h"

#include <QCameraInfo>

QList<CameraBackend::Camera> QtCameraBackend::availableCameras() const
{
    QList<Camera> cameras;
    const QList<QCameraInfo> infos = QCameraInfo::availableCameras();
    for (const QCameraInfo &info : infos)
        cameras.append({info.deviceName(), info.description()});
    return cameras;
}

CameraDevice *QtCameraBackend::createDevice(const QString &deviceName, QObject *parent)
{
    // The list is fetched again, so a camera unplugged since the last listing gives null.
    const QList<QCameraInfo> infos = QCameraInfo::availableCameras();
    for (const QCameraInfo &info : infos) {
        if (info.deviceName() == deviceName)
            return new QtCameraDevice(info, parent);
    }
    return nullptr;
}
