#include "document/commands/flattencommand.h"

#include "document/commandid.h"
#include "document/document.h"
#include "document/graphicsobject.h"

#include <QPointer>

class FlattenCommand::Private
{
public:
    QPointer<Document> document;
    QImage before;
    QImage flattened;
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
    // Taken at the first redo, after the push baked an open blur or
    // enhancement sequence: the pictures then hold it.
    if (!d->rendered) {
        if (GraphicsObject *root = d->document->rootObject())
            d->before = root->valueAs<QImage>(QLatin1String("Image"));
        d->flattened = d->document->renderToPixmap(QRectF()).toImage();
        d->rendered = true;
        // Nothing rendered: the picture must not go.
        if (d->flattened.isNull()) {
            setObsolete(true);
            return;
        }
    }
    for (QUndoCommand *step : qAsConst(d->steps))
        step->undo();
    d->document->setRootImage(d->flattened, false);
}

void FlattenCommand::undo()
{
    if (!d->document)
        return;
    setText(QStringLiteral("FlattenCommand::undo"));
    for (auto step = d->steps.crbegin(); step != d->steps.crend(); ++step)
        (*step)->redo();
    d->document->setRootImage(d->before, false);
}

int FlattenCommand::id() const
{
    return CommandId::Flatten;
}
