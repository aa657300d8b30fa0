#pragma once

#include "canvas/controls/abstractcontrol.h"
#include "canvas/controls/resizehandler.h"

#include <QScopedPointer>

class CropControlWidget;
class GraphicsItem;

// The crop frame over its target: the whole picture for the crop tool, or
// one image object cropped in place with a floating bar (centre, zoom,
// cancel, apply). Outside the frame the picture is dimmed; dragged by its
// body the frame stays inside the (turned) picture area.
class ControlCrop : public AbstractControl, public ResizeHandler
{
    Q_OBJECT
public:
    explicit ControlCrop(int id = ControlCropId, QObject *parent = nullptr);
    ~ControlCrop() override;

    void retranslate() override;
    void setTarget(QObject *target) override;

    // The frame's position and size, in scene coordinates.
    QRectF cropRect() const;
    // Moved inside the picture area, and cut to its size when larger.
    void setCropRect(const QRectF &rect);
    // The frame takes the whole target.
    void resetRect();
    // Width / height; 0 is free.
    void setAspectRatio(double ratio);

    // The frame covers the whole target again.
    void fitToTarget();
    void centerFrame();
    // The picture under the frame enlarged by value percent.
    void setZoom(int value);
    // Crops the target to the part of the frame that lies over the picture.
    void apply();
    void updateBarPosition();

    CropControlWidget *bar() const;
    // The area in which the picture shows while cropping.
    QRectF imageRect() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    void resizeChanged(const QRectF &rect) override;
    QPointF constrainFramePos(const QPointF &pos) override;

signals:
    void changedRect(const QRectF &rect);
    void cancel();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void onDoubleClicked();
    // Cuts the frame to the picture area; false when no part of it is over the picture.
    bool cutFrameToPicture(const GraphicsItem *item);

    class Private;
    QScopedPointer<Private> d;
};
