/*
 * Runs one camera through Qt and delivers its stills as images in memory. Captures go to a buffer
 * where the camera supports it, otherwise to a temporary file, which is deleted before the image
 * is passed on.
 */
#include "dialogs/webcam/qtcameradevice.h"

#include <QCamera>
#include <QCameraImageCapture>
#include <QCameraInfo>
#include <QCameraViewfinder>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QUuid>

class QtCameraDevice::Private
{
public:
    QScopedPointer<QCamera> camera;
    // Destroyed before the camera it works on.
    QScopedPointer<QCameraImageCapture> capture;
    // Captures into files: the preview waits until its file is gone, in
    // whichever order the back end reports the two.
    QHash<int, QImage> waiting;
    // Ids whose file is already gone but whose preview has not come yet.
    QSet<int> removed;
};

QtCameraDevice::QtCameraDevice(const QCameraInfo &info, QObject *parent)
    : CameraDevice(parent)
    , d(new Private)
{
    d->camera.reset(new QCamera(info));
    d->capture.reset(new QCameraImageCapture(d->camera.data()));
    QCameraImageCapture *capture = d->capture.data();
    connect(capture, &QCameraImageCapture::imageCaptured, this, [this, capture](int id, const QImage &preview) {
        // In file mode a preview that comes first waits. If the file was handled first, remove
        // finds the id, clears it and lets the preview through. Buffer captures pass at once.
        if ((capture->captureDestination() & QCameraImageCapture::CaptureToFile) && !d->removed.remove(id))
            d->waiting.insert(id, preview);
        else
            emit imageCaptured(id, preview);
    });
    connect(capture, &QCameraImageCapture::imageSaved, this, [this](int id, const QString &fileName) {
        QFile::remove(fileName);
        // With id 3 waiting, its preview goes out now; otherwise 3 is noted for the preview still
        // to come.
        if (d->waiting.contains(id))
            emit imageCaptured(id, d->waiting.take(id));
        else
            d->removed.insert(id);
    });
    connect(capture, QOverload<int, QCameraImageCapture::Error, const QString &>::of(&QCameraImageCapture::error),
            this, [this](int id, QCameraImageCapture::Error, const QString &) {
                // When saving fails after the preview came, the waiting picture is delivered here
                // instead of being held.
                if (d->waiting.contains(id))
                    emit imageCaptured(id, d->waiting.take(id));
            });
}

QtCameraDevice::~QtCameraDevice() = default;

void QtCameraDevice::setViewfinder(QCameraViewfinder *viewfinder)
{
    d->camera->setViewfinder(viewfinder);
}

void QtCameraDevice::start()
{
    d->camera->start();
}

void QtCameraDevice::stop()
{
    d->camera->stop();
}

void QtCameraDevice::unload()
{
    d->camera->unload();
}

void QtCameraDevice::capture()
{
    QCameraImageCapture *capture = d->capture.data();
    // The back end's default destination is a new file among the user's pictures.
    if (capture->isCaptureDestinationSupported(QCameraImageCapture::CaptureToBuffer)) {
        capture->setCaptureDestination(QCameraImageCapture::CaptureToBuffer);
        capture->capture();
        return;
    }
    capture->setCaptureDestination(QCameraImageCapture::CaptureToFile);
    // A fresh id of 32 hex digits, without braces or dashes, keeps captures from sharing a file
    // name.
    const QString name = QStringLiteral("webcam-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    capture->capture(QDir::temp().filePath(name));
}
