#pragma once

#include <QScopedPointer>
#include <QUndoCommand>

class Document;
class GraphicsItem;
class QRect;
class QSize;

// Brings a rectangle of the root picture (the whole picture for a null one)
// to a new size; the objects on the picture are moved and scaled with it.
class ResizeCommand : public QUndoCommand
{
public:
    ResizeCommand(Document *document, GraphicsItem *item, const QSize &size, const QRect &crop);
    ~ResizeCommand() override;

    void redo() override;
    void undo() override;
    int id() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
