#pragma once

#include <QCursor>
#include <QGraphicsEllipseItem>
#include <QObject>
#include <QScopedPointer>

// A round resize handle, 13 view pixels wide at any zoom and rotation. It
// reports its press, the pointer while it is dragged and its release; a Shift
// or Ctrl pressed during a drag is reported at once at the last pointer
// position, and after such a key is released the constrained shape stays
// until the pointer has moved 5 pixels away in both directions.
class DotItemHandle : public QObject, public QGraphicsEllipseItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    explicit DotItemHandle(QGraphicsItem *parentItem, QObject *parent = nullptr);
    ~DotItemHandle() override;

    // 0 to 3 the edge middles (top, bottom, left, right), 4 to 7 the corners
    // clockwise from the top-left, 8 an arrow end point.
    void setIndex(int index);
    int index() const;
    // The dot's scene position at its last press or release.
    QPointF previousPosition() const;

    void setCursorEnabled(bool enabled);
    bool isCursorEnabled() const;
    QCursor dotCursor() const;
    // Turns the cursor picture with the frame.
    void setAngle(double degrees);
    void setFilled(bool filled);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void previousPositionChanged();
    void releaseEvent();
    void pressEvent();
    void moveEvent(QGraphicsItem *signalOwner, Qt::KeyboardModifiers modifiers, QPointF scenePos);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void takePreviousPosition();

    class Private;
    QScopedPointer<Private> d;
};
