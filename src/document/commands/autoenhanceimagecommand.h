#pragma once

#include <QScopedPointer>
#include <QUndoCommand>

class Document;
class QWidget;

// The automatic correction of the enhancement layer's picture; its button is
// off while the correction is applied.
class AutoEnhanceImageCommand : public QUndoCommand
{
public:
    AutoEnhanceImageCommand(Document *document, QWidget *button);
    ~AutoEnhanceImageCommand() override;

    void redo() override;
    void undo() override;
    int id() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
