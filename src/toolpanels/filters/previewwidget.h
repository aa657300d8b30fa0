#pragma once

#include "uilib/widgets/cbutton.h"

#include <QScopedPointer>

class QImage;
class QPixmap;

// A button that shows a picture at the picture's own aspect ratio inside its
// rounded frame, over a transparency checkerboard when asked.
class PreviewWidget : public CButton
{
    Q_OBJECT

public:
    explicit PreviewWidget(int styleType, QWidget *parent = nullptr);
    ~PreviewWidget() override;

    void setImage(const QImage &image);
    void setPixmap(const QPixmap &pixmap);
    // A file that cannot be read leaves no picture.
    void loadImage(const QString &path);
    void clearImage();
    QImage image() const;

    void setCheckerboard(bool on);
    bool checkerboard() const;

    // Also narrows the widget when its picture would be taller than h at the
    // width its parent asks for.
    void setMaximumPreviewHeight(int h);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *e) override;
    // The widget less its padding and border: where the picture goes.
    QRect innerRect() const;

private:
    void pictureChanged();

    class Private;
    QScopedPointer<Private> d;
};
