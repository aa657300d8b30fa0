#pragma once

#include "uilib/widgets/cpanel.h"

#include <QImage>
#include <QScopedPointer>

class CButton;
class CWidgetText;
class QStackedWidget;

// The choice page of the add image panel: a picture file, a webcam
// snapshot or a sticker, above the settings of the selected object.
class SelectItemWidget : public CPanel
{
    Q_OBJECT
public:
    // The stack is the panel's, not owned; content is shown below the buttons.
    SelectItemWidget(QStackedWidget *pages, QWidget *content, QWidget *parent = nullptr);
    ~SelectItemWidget() override;

    void retranslate();
    // Without a camera the webcam button is off and says why.
    void setWebcamAvailable(bool available);

    CWidgetText *titleLabel() const;
    CButton *imageButton() const;
    CButton *webcamButton() const;
    CButton *stickerButton() const;

signals:
    void addImage(QString path);
    void imageCaptured(QImage image);

private:
    void chooseImageFile();
    void captureFromWebcam();

    class Private;
    QScopedPointer<Private> d;
};
