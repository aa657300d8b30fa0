/*
 * Replaces the camera system in tests: constructing the back end installs it as the CameraBackend
 * instance, and destroying it clears that again. It has to exist before the code that asks for
 * cameras and outlive its devices, which write to its log and read its frame through a plain
 * pointer.
 */
#pragma once

// Cameras that need no device: each records what is done to it in the back
// end's log ("start usb-2", "stop usb-2", ...) and answers a capture while
// running with the back end's frame, from the event loop as a real one does.

#include "dialogs/webcam/camerabackend.h"
#include "dialogs/webcam/cameradevice.h"

#include <QCameraViewfinder>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class FakeCameraBackend;

class FakeCameraDevice : public CameraDevice
{
public:
    FakeCameraDevice(FakeCameraBackend *backend, const QString &name, QObject *parent)
        : CameraDevice(parent), m_backend(backend), m_name(name)
    {
        // FakeCameraBackend::device() finds a device by this name.
        setObjectName(name);
    }

    void setViewfinder(QCameraViewfinder *viewfinder) override { this->viewfinder = viewfinder; }
    void start() override;
    void stop() override;
    void unload() override;
    void capture() override;

    QPointer<QCameraViewfinder> viewfinder;
    bool running = false;

private:
    // Not owned.
    FakeCameraBackend *m_backend;
    QString m_name;
    // Raised before use, so the first answered capture has id 1.
    int m_captures = 0;
};

class FakeCameraBackend : public CameraBackend
{
public:
    explicit FakeCameraBackend(QList<Camera> cameras = {}) : cameras(std::move(cameras))
    {
        CameraBackend::setInstance(this);
    }
    ~FakeCameraBackend() override { CameraBackend::setInstance(nullptr); }

    static QList<Camera> two()
    {
        return {{QStringLiteral("usb-1"), QStringLiteral("Front camera")},
                {QStringLiteral("usb-2"), QStringLiteral("Desk camera")}};
    }

    QList<Camera> availableCameras() const override { return cameras; }
    // The new device belongs to parent; a name that is not in the list gives null and records
    // nothing.
    CameraDevice *createDevice(const QString &deviceName, QObject *parent) override
    {
        for (const Camera &camera : qAsConst(cameras)) {
            if (camera.deviceName == deviceName) {
                auto *device = new FakeCameraDevice(this, deviceName, parent);
                devices.append(device);
                return device;
            }
        }
        return nullptr;
    }

    FakeCameraDevice *device(const QString &name) const
    {
        for (FakeCameraDevice *device : devices) {
            // Entries of deleted devices are null and are passed over.
            if (device && device->objectName() == name)
                return device;
        }
        return nullptr;
    }

    // A frame of a camera: two colours, so a scaled or wrong picture shows.
    static QImage testFrame()
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor(200, 40, 40));
        // Rows 24 to 47 turn blue, the upper 24 stay red.
        for (int y = 24; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                image.setPixel(x, y, qRgb(40, 40, 200));
        return image;
    }

    QList<Camera> cameras;
    QImage frame = testFrame();
    QStringList log;
    // Devices can be deleted by their parent at any time, hence the QPointers.
    QList<QPointer<FakeCameraDevice>> devices;
};

inline void FakeCameraDevice::start()
{
    running = true;
    m_backend->log << QStringLiteral("start ") + m_name;
}

inline void FakeCameraDevice::stop()
{
    running = false;
    m_backend->log << QStringLiteral("stop ") + m_name;
}

inline void FakeCameraDevice::unload()
{
    m_backend->log << QStringLiteral("unload ") + m_name;
}

inline void FakeCameraDevice::capture()
{
    m_backend->log << QStringLiteral("capture ") + m_name;
    // A capture of a stopped camera is in the log but gets no picture.
    if (!running)
        return;
    const int id = ++m_captures;
    // Copied now, so a later change of the back end's frame does not alter this answer.
    const QImage frame = m_backend->frame;
    // With the device as context, deleting it drops an answer still waiting.
    QTimer::singleShot(0, this, [this, id, frame] { emit imageCaptured(id, frame); });
}
