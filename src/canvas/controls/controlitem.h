#pragma once

#include "canvas/controls/abstractcontrol.h"
#include "canvas/controls/resizehandler.h"
#include "canvas/controls/rotatehandler.h"

#include <QScopedPointer>

class CButton;
class GraphicsItem;

// The frame of the current object: eight resize dots, four rotation corners
// and, for image objects, a floating crop button. A drag changes the object
// live with its signals blocked; the end of each gesture is reported once,
// through the object's moved, resized or rotated signal.
class ControlItem : public AbstractControl, public ResizeHandler, public RotateHandler
{
    Q_OBJECT
public:
    explicit ControlItem(int id = ControlItemId, QObject *parent = nullptr);
    ~ControlItem() override;

    void retranslate() override;
    void setTarget(QObject *target) override;
    QPainterPath controlShape() const override;

    void setHandlesVisible(bool visible);
    // The frames follow the target's rectangle, rotation and transform.
    void syncToTarget();
    // Above and left of the target's top-left, kept 8 pixels inside the view.
    void positionCropButton();
    CButton *cropButton() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    void resizeStarted(const QRectF &rect) override;
    void resizeChanged(const QRectF &rect) override;
    void resizeFinished(const QRectF &rect) override;
    void framePressed() override;
    QPointF constrainFramePos(const QPointF &pos) override;
    void frameReleased() override;
    void frameDoubleClicked(QGraphicsSceneMouseEvent *event) override;

    void rotationStarted(double angle) override;
    void rotationChanged(double angle) override;
    void rotationFinished(double angle) override;

signals:
    void crop();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    GraphicsItem *targetItem() const;
    int targetModifications() const;
    void setImageRatio(double ratio);
    void onTargetValueChanged(QLatin1String key, const QVariant &newValue, const QVariant &oldValue);
    void onTextEditingChanged(bool editing);
    void refreshHandles();
    void repaintFrameArea();

    class Private;
    QScopedPointer<Private> d;
};
