/*
 * Shows the picture of the camera picked in a combo box and hands back one still. The constructor
 * makes a device for each usable camera of the back end and selects the last one, with the combo
 * box's change signal already tied to switchCamera(). The button asks the current device for a
 * capture; the result comes back as a signal, which stores the image and closes the dialog, so
 * image() is read after that. Without cameras the dialog stays dark and its button does nothing.
 */
#include "dialogs/webcam/webcamdialog.h"

#include "dialogs/webcam/camerabackend.h"
#include "dialogs/webcam/cameradevice.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/ccombobase.h"
#include "uilib/widgets/cpanel.h"
#include "uilib/widgets/cwidgettext.h"

#include <QBoxLayout>
#include <QCameraViewfinder>
#include <QMap>

class WebcamDialog::Private
{
public:
    QCameraViewfinder *viewfinder = nullptr;
    CWidgetText *caption = nullptr;
    CComboBase *choice = nullptr;
    CButton *apply = nullptr;
    // By device name; owned.
    QMap<QString, CameraDevice *> cameras;
    CameraDevice *current = nullptr;
    QImage image;
};

WebcamDialog::WebcamDialog(QWidget *parent)
    : CDialog(1, 0, parent, CWindow::Default, false)
    , d(new Private)
{
    buttonPanel()->hide();
    CPanel *content = contentPanel();
    d->viewfinder = new QCameraViewfinder(content);
    d->viewfinder->setFixedSize(672, 380);
    // Dark until a camera sends pictures, as a screen that is off.
    QPalette dark = d->viewfinder->palette();
    dark.setColor(QPalette::Window, Qt::black);
    d->viewfinder->setPalette(dark);
    d->viewfinder->setAutoFillBackground(true);
    d->caption = new CWidgetText(1081, content);
    d->choice = new CComboBase(18, QSizePolicy::MinimumExpanding, 1, content);
    d->apply = new CButton(11, content);

    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 16, 24, 24);
    layout->setSpacing(24);
    layout->addWidget(d->viewfinder);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(d->caption);
    row->addWidget(d->choice);
    auto *applyRow = new QHBoxLayout;
    applyRow->setContentsMargins(16, 0, 0, 0);
    applyRow->setSpacing(0);
    applyRow->addWidget(d->apply);
    row->addLayout(applyRow);
    layout->addLayout(row);
    // Called here because a virtual call from a base constructor would not reach this override;
    // the caption and button it writes to must exist by now.
    updateTexts();

    CameraBackend *backend = CameraBackend::instance();
    const QList<CameraBackend::Camera> cameras = backend->availableCameras();
    if (cameras.isEmpty())
        return;
    QString last;
    for (const CameraBackend::Camera &camera : cameras) {
        CameraDevice *device = backend->createDevice(camera.deviceName, nullptr);
        // A camera unplugged since the list was made.
        if (!device || d->cameras.contains(camera.deviceName)) {
            delete device;
            continue;
        }
        d->cameras.insert(camera.deviceName, device);
        // The image is stored before close(), so whoever waits for the dialog to close finds it in
        // image().
        connect(device, &CameraDevice::imageCaptured, this, [this](int, const QImage &preview) {
            d->image = preview;
            close();
        });
        d->choice->addItem(camera.deviceName, camera.description);
        last = camera.deviceName;
    }
    // Connected after the list is filled, so that no selection change during filling starts a
    // camera, but before setCurrentData() below.
    connect(d->choice, &CComboBase::currentDataChanged, this, &WebcamDialog::switchCamera);
    connect(d->apply, &CButton::clicked, this, &WebcamDialog::requestCapture);
    if (!last.isEmpty())
        d->choice->setCurrentData(last);
}

WebcamDialog::~WebcamDialog()
{
    if (d->current) {
        d->current->stop();
        d->current->unload();
    }
    // The devices have no parent, so they are freed here. The viewfinder, a child widget, goes
    // later with the base class and so outlives them.
    qDeleteAll(d->cameras);
}

QImage WebcamDialog::image() const
{
    return d->image;
}

void WebcamDialog::updateTexts()
{
    CDialog::updateTexts();
    setTitle(QStringLiteral("Фото с веб-камеры"));
    setWindowTitle(QStringLiteral("Фото с веб-камеры"));
    d->apply->setText(QStringLiteral("Применить"));
    d->caption->setText(QStringLiteral("Веб-камера"));
}

QCameraViewfinder *WebcamDialog::viewfinder() const
{
    return d->viewfinder;
}

CComboBase *WebcamDialog::cameraCombo() const
{
    return d->choice;
}

CButton *WebcamDialog::applyButton() const
{
    return d->apply;
}

void WebcamDialog::switchCamera(const QVariant &data)
{
    CameraDevice *next = d->cameras.value(data.toString());
    if (!next)
        return;
    // Both cameras share one viewfinder, so the old one stops before the new one is given it.
    if (d->current)
        d->current->stop();
    d->current = next;
    next->setViewfinder(d->viewfinder);
    next->start();
}

void WebcamDialog::requestCapture()
{
    if (d->current)
        d->current->capture();
}
