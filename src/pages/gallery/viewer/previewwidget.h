#pragma once

#include "pages/gallery/viewer/viewimagewidget.h"
#include "uilib/style/cdrawable.h"

#include <QGraphicsView>
#include <QPoint>
#include <QTimer>

// The viewer's picture view. Zoom modes: 0 fit to the page, 1 zoomed in by
// the wheel, 2 zoomed out by the wheel, 3 set by the bar.
class ViewImageWidget::PreviewWidget : public QGraphicsView, public CDrawable
{
public:
    class GraphicsImageItem;

    explicit PreviewWidget(ViewImageWidget *owner);
    ~PreviewWidget() override;

    int zoomMode() const;
    void setZoomMode(int mode);
    // Percent of the loaded picture's pixels, clamped to 10 to 1000.
    void setZoom(int percent);
    int zoom() const;
    void fitToPage();
    bool canScroll() const;
    // The wheel guard: while it runs, a plain wheel never switches pictures.
    bool isWheelGuarded() const;

    void applyStyle() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void announceZoom();
    void zoomByWheel(bool in);
    void updateCursor();
    bool dragging() const;

    ViewImageWidget *m_owner;
    int m_zoomMode = 0;
    int m_announcedZoom = 100;
    QPoint m_dragStart{-1, -1};
    int m_dragStartH = -1;
    int m_dragStartV = -1;
    bool m_closeOnRelease = false;
    bool m_overPicture = false;
    QTimer m_wheelGuard;
};
