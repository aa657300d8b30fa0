#pragma once

#include <QScopedPointer>
#include <QUndoCommand>

class Document;
class GraphicsItem;

// Adds an item to the picture or deletes it from there. An item whose adding
// is undone belongs to its Add step: the step destroys it when it goes.
class GraphicsItemCommand : public QUndoCommand
{
public:
    enum Kind : int { Add = 0, Del = 1 };

    GraphicsItemCommand(Document *document, GraphicsItem *item, int kind);
    ~GraphicsItemCommand() override;

    void redo() override;
    void undo() override;
    int id() const override;

    GraphicsItem *item() const;
    int kind() const;

private:
    void apply(bool add, const char *operation);

    class Private;
    QScopedPointer<Private> d;
};
