#pragma once

#include <QScopedPointer>
#include <QWidget>

class CWidgetText;
class FileIdentity;
class ImageManager;
struct ImageAnimation;

// The single-image viewer: the picture fitted into the page until the
// user zooms (Ctrl and the wheel, the bar, "+" and "-"), panned by
// dragging, animated files played frame by frame; a click beside the
// picture or Escape closes it. An undecodable file shows an error text.
class ViewImageWidget : public QWidget
{
    Q_OBJECT
public:
    class PreviewWidget;

    ViewImageWidget(ImageManager *manager, QWidget *parent = nullptr);
    ~ViewImageWidget() override;

    void showFile(const QString &path);
    void closeView();
    void setZoom(int percent);
    void retranslate();

    QString currentPath() const;
    QImage currentImage() const;
    // The file as it was when the picture on screen was decoded from it.
    FileIdentity shownIdentity() const;
    PreviewWidget *view() const;
    CWidgetText *errorLabel() const;

signals:
    void viewClose();
    void wheelChanged(double delta);
    void zoomChanged(int percent);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class PreviewWidget;
    void showCurrentImage(bool fit);
    QString loadingText() const;
    QString failureText() const;
    void startAnimation(const ImageAnimation &animation);
    void clearAnimation();
    void showNextFrame();

    class Private;
    QScopedPointer<Private> d;
};
