#pragma once

#include <QImage>
#include <QObject>

class QCameraViewfinder;

// One camera with its still capture. Only a started camera shows a live
// picture and captures.
class CameraDevice : public QObject
{
    Q_OBJECT
public:
    explicit CameraDevice(QObject *parent = nullptr);
    ~CameraDevice() override;

    virtual void setViewfinder(QCameraViewfinder *viewfinder) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void unload() = 0;
    // Asks for one still picture; imageCaptured follows when it came.
    virtual void capture() = 0;

signals:
    // The picture is in memory only: no file of it is left behind.
    void imageCaptured(int id, QImage preview);
};
