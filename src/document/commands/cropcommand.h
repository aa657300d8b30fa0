#pragma once

#include <QScopedPointer>
#include <QUndoCommand>

class Document;
class GraphicsItem;
class QRect;

// Cuts the picture of the root item or of an image item to a rectangle of its
// pixels. A root crop moves the objects on the picture with it, so that they
// stay over the same part of it.
class CropCommand : public QUndoCommand
{
public:
    CropCommand(Document *document, GraphicsItem *item, const QRect &rect);
    ~CropCommand() override;

    void redo() override;
    void undo() override;
    int id() const override;

private:
    class Private;
    QScopedPointer<Private> d;
};
