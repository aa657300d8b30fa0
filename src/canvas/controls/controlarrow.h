#pragma once

#include "canvas/controls/abstractcontrol.h"

#include <QScopedPointer>

class DotItemHandle;

// The two end points of the current arrow: dragging a dot moves that end
// freely, and each drag ends in one undo step. The control sits at the
// scene origin, so the dots' positions are scene positions.
class ControlArrow : public AbstractControl
{
    Q_OBJECT
public:
    explicit ControlArrow(int id = ControlArrowId, QObject *parent = nullptr);
    ~ControlArrow() override;

    // Only an arrow becomes the target; anything else leaves none.
    void setTarget(QObject *target) override;
    QPainterPath controlShape() const override;
    void updateDots();

    // 0 the start, 1 the end.
    DotItemHandle *dot(int index) const;

private:
    void onPressed();
    void onMoved(QGraphicsItem *sender, Qt::KeyboardModifiers modifiers, const QPointF &scenePos);
    void onReleased();

    class Private;
    QScopedPointer<Private> d;
};
