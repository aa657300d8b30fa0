#pragma once

#include <QScopedPointer>
#include <QUndoCommand>

class Document;

// Turns the root picture by a quarter; the objects are not turned.
class RotateCommand : public QUndoCommand
{
public:
    RotateCommand(Document *document, double angle);
    ~RotateCommand() override;

    void redo() override;
    void undo() override;
    int id() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
