#pragma once

#include <QScopedPointer>
#include <QUndoCommand>

class Document;
class GraphicsObject;

// Applies a filter preset to the root picture.
class AddFilter : public QUndoCommand
{
public:
    AddFilter(Document *document, GraphicsObject *preset);
    ~AddFilter() override;

    void redo() override;
    void undo() override;
    int id() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
