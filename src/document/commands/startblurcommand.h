#pragma once

#include <QScopedPointer>
#include <QUndoCommand>

class Document;

// Opens a blur sequence: shows the blur layer over the picture of the moment.
class StartBlurCommand : public QUndoCommand
{
public:
    explicit StartBlurCommand(Document *document);
    ~StartBlurCommand() override;

    void redo() override;
    void undo() override;
    int id() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
