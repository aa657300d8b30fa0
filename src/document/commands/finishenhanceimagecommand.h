#pragma once

#include <QImage>
#include <QScopedPointer>
#include <QUndoCommand>

class Document;

// Closes an enhancement sequence: writes the enhancement layer's corrected
// picture into the document; undo shows the uncommitted correction again.
// Made outside the tool's run (a step undone or redone from another tool),
// the steps have already put their picture in place: it keeps that one.
class FinishEnhanceImageCommand : public QUndoCommand
{
public:
    explicit FinishEnhanceImageCommand(Document *document);
    ~FinishEnhanceImageCommand() override;

    void redo() override;
    void undo() override;
    int id() const override;

    // The picture the step leaves, which the redo writes.
    QImage result() const;

private:
    class Private;
    QScopedPointer<Private> d;
};
