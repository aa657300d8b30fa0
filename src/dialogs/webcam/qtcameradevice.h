#pragma once

#include "dialogs/webcam/cameradevice.h"

#include <QScopedPointer>

class QCameraInfo;

// A camera of the multimedia back end. Stills are captured into memory
// where the back end can; else into a file of the temporary folder, which is
// removed as soon as it is written.
class QtCameraDevice : public CameraDevice
{
    Q_OBJECT
public:
    QtCameraDevice(const QCameraInfo &info, QObject *parent = nullptr);
    ~QtCameraDevice() override;

    void setViewfinder(QCameraViewfinder *viewfinder) override;
    void start() override;
    void stop() override;
    void unload() override;
    void capture() override;

private:
    class Private;
    QScopedPointer<Private> d;
};
