#pragma once

#include <QScopedPointer>
#include <QUndoCommand>

class GraphicsCollageLayer;

// A picture put into a collage cell or taken out of it.
class CollageItemCommand : public QUndoCommand
{
public:
    enum Kind : int {
        Add = 0,
        Delete = 1,
    };

    // path: the picture's file, or "root" for the document's picture.
    CollageItemCommand(GraphicsCollageLayer *layer, Kind kind, int cell, const QString &path);
    ~CollageItemCommand() override;

    void redo() override;
    void undo() override;

private:
    class Private;
    QScopedPointer<Private> d;
};
