#pragma once

#include <QScopedPointer>
#include <QUndoCommand>

class GraphicsItem;
class QRectF;

// Records a move, resize or rotation that is already on screen: the item's
// rotation and rectangle now are the ones redo gives back, the given ones
// those undo restores.
class ChangeItemCommand : public QUndoCommand
{
public:
    ChangeItemCommand(GraphicsItem *item, double rotationBefore, const QRectF &rectBefore);
    ~ChangeItemCommand() override;

    void redo() override;
    void undo() override;
    int id() const override;

    // "Move ", "Resize ", "Rotate " or empty: the last kind of change that applies.
    QString label() const;

private:
    void apply(double rotation, const QRectF &rect, const char *operation);

    class Private;
    QScopedPointer<Private> d;
};
