#pragma once

#include <QScopedPointer>
#include <QUndoCommand>

class Document;

// Mirrors the root picture; mirroring again undoes it. The objects stay.
class FlipCommand : public QUndoCommand
{
public:
    FlipCommand(Document *document, bool horizontal, bool vertical);
    ~FlipCommand() override;

    void redo() override;
    void undo() override;
    int id() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
