#pragma once

#include <QObject>
#include <QScopedPointer>

class QGraphicsView;

// Zooms the canvas view: Ctrl + wheel around the point under the pointer,
// relative steps, fitting the scene, an absolute scale, all within limits,
// and switching the view between hand dragging and normal interaction.
// Every new scale goes to the view's setZoom.
class GraphicsViewZoom : public QObject
{
    Q_OBJECT
public:
    explicit GraphicsViewZoom(QGraphicsView *view);
    ~GraphicsViewZoom() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Multiplies the scale by 1 + step; without the anchor the scene point
    // under the pointer stays in place.
    void zoomBy(double step, bool transformationAnchor);
    // Fits the whole scene rectangle, whatever the limits.
    void fitToView();
    void setScale(double scale);
    void setHandDrag(bool isHand);
    void setMinimumScale(double scale);
    void setMaximumScale(double scale);
    // Scales the view uniformly, clamped to the limits.
    void applyScale(double scale);

private:
    void keepTargetInPlace();
    void report();

    class Private;
    QScopedPointer<Private> d;
};
