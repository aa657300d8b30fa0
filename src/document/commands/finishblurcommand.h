#pragma once

#include <QScopedPointer>
#include <QUndoCommand>

class Document;

// Closes a blur sequence: bakes the blurred picture into the document and
// clears and hides the blur layer; undo brings the layer and its strokes back.
class FinishBlurCommand : public QUndoCommand
{
public:
    explicit FinishBlurCommand(Document *document);
    ~FinishBlurCommand() override;

    void redo() override;
    void undo() override;
    int id() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
