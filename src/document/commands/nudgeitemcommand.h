#pragma once

#include <QScopedPointer>
#include <QUndoCommand>

class GraphicsItem;
class QPointF;

// A move by the arrow keys, already on screen. The repeats of a held key
// merge into the step of its first press; the next press starts a new step.
class NudgeItemCommand : public QUndoCommand
{
public:
    // before: the item's top-left position before this key press.
    NudgeItemCommand(GraphicsItem *item, const QPointF &before, bool repeat);
    ~NudgeItemCommand() override;

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    void apply(bool after, const char *operation);

    class Private;
    QScopedPointer<Private> d;
};
