#pragma once

#include <QScopedPointer>
#include <QUndoCommand>

class Document;
class QImage;

// Replaces the root picture by one prepared elsewhere (an area removed, the
// picture straightened).
class SetRootImageCommand : public QUndoCommand
{
public:
    SetRootImageCommand(Document *document, const QImage &image, const QString &label);
    ~SetRootImageCommand() override;

    void redo() override;
    void undo() override;

private:
    class Private;
    QScopedPointer<Private> d;
};
