#pragma once

#include <QList>
#include <QString>

class CameraDevice;
class QObject;

// Where the webcam dialog and the add image panel find the machine's
// cameras. The program uses the multimedia back end; tests put their own in
// its place.
class CameraBackend
{
public:
    struct Camera
    {
        QString deviceName;
        QString description;
    };

    virtual ~CameraBackend();

    // In the order the system lists them.
    virtual QList<Camera> availableCameras() const = 0;
    // A camera of the list, stopped; null for an unknown name.
    virtual CameraDevice *createDevice(const QString &deviceName, QObject *parent) = 0;

    static CameraBackend *instance();
    // Not owned; null brings back the multimedia back end.
    static void setInstance(CameraBackend *backend);
};
