#pragma once

#include <QGraphicsItem>
#include <QObject>
#include <QScopedPointer>

class RotateHandler;
class RotationItemHandle;

// Turns the current object by a drag just outside one of its corners. The
// angle follows the pointer's direction around the frame's centre, measured
// from the direction of the press, and is reported to the owner through the
// RotateHandler. The rectangle is kept at the origin; the item position is
// its top-left in the parent's coordinates.
class ControlRotate : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    explicit ControlRotate(RotateHandler *handler, QObject *parent = nullptr);
    ~ControlRotate() override;

    void setRect(const QRectF &rect);
    QRectF rect() const;
    // Both the start and the current angle, in degrees.
    void setAngle(double degrees);
    double startAngle() const;
    double currentAngle() const;
    void setHandlesVisible(bool visible);
    bool handlesVisible() const;
    void updateHandles();
    // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right, else null.
    RotationItemHandle *handle(int index) const;

    QRectF boundingRect() const override;
    // The four corner squares, in the frame's coordinates at the view's zoom.
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void onHandlePressed();
    void onHandleMoved(QGraphicsItem *sender, Qt::KeyboardModifiers modifiers, const QPointF &scenePos);
    void onHandleReleased();

    class Private;
    QScopedPointer<Private> d;
};
