#pragma once

#include <QScopedPointer>
#include <QUndoCommand>

class Document;

// Closes an enhancement sequence: writes the enhancement layer's corrected
// picture into the document; undo shows the uncommitted correction again.
class FinishEnhanceImageCommand : public QUndoCommand
{
public:
    explicit FinishEnhanceImageCommand(Document *document);
    ~FinishEnhanceImageCommand() override;

    void redo() override;
    void undo() override;
    int id() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
