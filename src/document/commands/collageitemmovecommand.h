#pragma once

#include <QScopedPointer>
#include <QUndoCommand>

class GraphicsCollageLayer;

// A picture dragged from one collage cell onto another: the two cells
// exchange their pictures.
class CollageItemMoveCommand : public QUndoCommand
{
public:
    CollageItemMoveCommand(GraphicsCollageLayer *layer, int from, int to);
    ~CollageItemMoveCommand() override;

    void redo() override;
    void undo() override;

private:
    class Private;
    QScopedPointer<Private> d;
};
