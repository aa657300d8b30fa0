#pragma once

#include <QPointF>
#include <QScopedPointer>
#include <QUndoCommand>
#include <QVector>

class GraphicsItem;

// Records a drag of an arrow's end points that is already on screen; undo
// puts the arrow back between the points it had before.
class ChangeArrowCommand : public QUndoCommand
{
public:
    // arrow: a GraphicsArrowItem; pointsBefore: its start and end before the drag.
    ChangeArrowCommand(GraphicsItem *arrow, const QVector<QPointF> &pointsBefore);
    ~ChangeArrowCommand() override;

    void redo() override;
    void undo() override;
    int id() const override;

private:
    void apply(const QVector<QPointF> &points, const char *operation);

    class Private;
    QScopedPointer<Private> d;
};
