#include "document/commands/flattencommand.h"

#include "document/commandid.h"
#include "document/commands/picturechange.h"
#include "document/document.h"

#include <QPointer>

class FlattenCommand::Private
{
public:
    QPointer<Document> document;
    PictureChange change;
    // The picture the steps were made on, while the flatten is done: their
    // redo starts from it again.
    QImage underneath;
    QVector<QUndoCommand *> steps;
    bool rendered = false;
};

FlattenCommand::FlattenCommand(Document *document, const QVector<QUndoCommand *> &steps)
    : d(new Private)
{
    d->document = document;
    d->steps = steps;
    setText(QStringLiteral("FlattenCommand::FlattenCommand"));
}

FlattenCommand::~FlattenCommand() = default;

void FlattenCommand::redo()
{
    if (!d->document)
        return;
    setText(QStringLiteral("FlattenCommand::redo"));
    QImage flattened;
    if (!d->rendered) {
        // Taken at the first redo, after the push baked an open blur or
        // enhancement sequence: the pictures then hold it.
        flattened = d->document->renderToPixmap(QRectF()).toImage();
        d->rendered = true;
        // Nothing rendered: the picture must not go.
        if (flattened.isNull()) {
            setObsolete(true);
            return;
        }
        d->change = PictureChange(d->document->rootImage(), flattened);
    } else {
        // Made from the picture shown now, before the steps' undo changes it.
        flattened = d->change.redo(d->document->rootImage());
    }
    for (QUndoCommand *step : qAsConst(d->steps))
        step->undo();
    d->underneath = d->document->rootImage();
    d->document->setRootImage(flattened, false);
}

void FlattenCommand::undo()
{
    if (!d->document)
        return;
    setText(QStringLiteral("FlattenCommand::undo"));
    const QImage before = d->change.undo(d->document->rootImage());
    d->document->setRootImage(d->underneath, false);
    d->underneath = QImage();
    for (auto step = d->steps.crbegin(); step != d->steps.crend(); ++step)
        (*step)->redo();
    d->document->setRootImage(before, false);
}

int FlattenCommand::id() const
{
    return CommandId::Flatten;
}
