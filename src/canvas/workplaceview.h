#pragma once

#include "uilib/style/cdrawable.h"

#include <QGraphicsView>
#include <QScopedPointer>

class CursorColorSampler;
class RenderEngine;

// The editor's canvas: the one view of the document's scene. Besides showing
// it: the tools' drag modes, a hand drag with the middle button, edge
// auto-scrolling, brush and cross cursors that stay visible on any picture
// (a brush larger than any cursor is drawn around the pointer instead),
// a glide that brings a scene rectangle into view, the size of newly inserted
// pictures and rendering the picture into a transparent pixmap.
class WorkplaceView : public QGraphicsView, public CDrawable
{
    Q_OBJECT
public:
    enum DragMode { NoDrag = 0, ScrollHandDrag = 1, AutoScrollDrag = 2 };
    Q_ENUM(DragMode)

    static WorkplaceView *instance();

    explicit WorkplaceView(QWidget *parent = nullptr);
    ~WorkplaceView() override;

    void setRenderEngine(RenderEngine *engine);
    RenderEngine *renderEngine() const;
    void retranslate();

    void setMode(WorkplaceView::DragMode mode);
    // 0 none, 1 cross, 2 brush circle in view scale, 3 blur brush circle.
    void setCursorMode(int mode);
    void setBrushSize(int size);
    // Reports a new scale; the transform is the zoom's business.
    void setZoom(double scale);
    // Takes the sampler that reads the screen under the pointer.
    void setColorSampler(CursorColorSampler *sampler);

    void bringIntoView(const QRectF &rect);
    QRectF visibleSceneRect() const;
    QSize insertSize(const QSize &size) const;

    // The scene rectangle without controls, selection, checkerboard and placeholders.
    QPixmap renderToPixmap(const QRectF &rect);
    // The whole picture with everything on it.
    QPixmap renderImage();
    // As renderToPixmap, without the picture and what is placed on it.
    QPixmap renderOverlayToPixmap(const QRectF &rect);

    void applyStyle() override;

signals:
    void resized();
    void entered();
    void leaved();
    void zoomChanged(double scale);
    void visibleSceneChanged();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    // The brush circle's size in view pixels; empty without a brush.
    QSize brushSize(const QTransform &transform) const;
    QPixmap cursorPixmap(const QTransform &transform) const;
    void updateCursor();
    // The viewport's part where the outline past the largest cursor shows.
    QRect outlineRect() const;
    void setOutline(const QSize &outline);
    void movePointer(const QPoint &pos, bool inside);
    void followScreenColor(const QPoint &globalPos);
    void autoScrollStep();
    QPixmap render(const QRectF &rect, bool withRoot);

    class Private;
    QScopedPointer<Private> d;
};
