#pragma once

#include "uilib/windows/cdialog.h"

#include <QImage>
#include <QScopedPointer>

class CButton;
class CComboBase;
class QCameraViewfinder;

// Takes one still picture from a camera: the live picture of the chosen
// camera, a choice among the machine's cameras and "Применить", which
// captures and closes. Lives on the caller's stack for one modal run; a null
// image() means nothing was captured.
class WebcamDialog : public CDialog
{
    Q_OBJECT
public:
    explicit WebcamDialog(QWidget *parent = nullptr);
    // Stops and unloads the running camera, then lets all go.
    ~WebcamDialog() override;

    QImage image() const;

    void updateTexts() override;

    QCameraViewfinder *viewfinder() const;
    CComboBase *cameraCombo() const;
    CButton *applyButton() const;

private:
    void switchCamera(const QVariant &data);
    void requestCapture();

    class Private;
    QScopedPointer<Private> d;
};
