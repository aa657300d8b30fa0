#pragma once

#include <QCursor>
#include <QGraphicsRectItem>
#include <QObject>
#include <QScopedPointer>

// An invisible square just outside one corner of the rotation frame, 30 view
// pixels on a side at any zoom; only its turned rotate cursor shows. While
// inactive it neither shows the cursor nor takes the press.
class RotationItemHandle : public QObject, public QGraphicsRectItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    explicit RotationItemHandle(QGraphicsItem *parentItem, QObject *parent = nullptr);
    ~RotationItemHandle() override;

    // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
    void setIndex(int index);
    int index() const;
    void setActive(bool active);
    bool isActive() const;
    // The handle ignores its parent's transformations, so it turns itself.
    void setAngle(double degrees);
    QCursor handleCursor() const;
    // The scene position of the last accepted press.
    QPointF pressPosition() const;

signals:
    void previousPositionChanged();
    void releaseEvent();
    void pressEvent();
    void moveEvent(QGraphicsItem *signalOwner, Qt::KeyboardModifiers modifiers, QPointF scenePos);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    class Private;
    QScopedPointer<Private> d;
};
