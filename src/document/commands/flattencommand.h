#pragma once

#include <QScopedPointer>
#include <QUndoCommand>
#include <QVector>

class Document;

// Draws every object into the picture: undoes the steps since the previous
// flatten (which stay on the stack below it) and shows the picture as it was
// rendered with them.
class FlattenCommand : public QUndoCommand
{
public:
    // steps: newest first; not owned.
    FlattenCommand(Document *document, const QVector<QUndoCommand *> &steps);
    ~FlattenCommand() override;

    void redo() override;
    void undo() override;
    int id() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
