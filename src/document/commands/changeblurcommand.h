#pragma once

#include <QScopedPointer>
#include <QUndoCommand>

class Document;

// One finished blur stroke: a copy of the blur layer's last stroke, given
// back to the layer (and the picture) on redo and taken from it on undo.
class ChangeBlurCommand : public QUndoCommand
{
public:
    explicit ChangeBlurCommand(Document *document);
    ~ChangeBlurCommand() override;

    void redo() override;
    void undo() override;
    int id() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
