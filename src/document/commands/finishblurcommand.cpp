#include "document/commands/finishblurcommand.h"

#include "canvas/layers/graphicsblurlayer.h"
#include "canvas/renderengine.h"
#include "document/commandid.h"
#include "document/document.h"

#include <QPointer>

class FinishBlurCommand::Private
{
public:
    QPointer<Document> document;
    QPointer<GraphicsBlurLayer> layer;
    QList<BlurElement> strokes;
    QImage result;
    QImage source;
};

FinishBlurCommand::FinishBlurCommand(Document *document)
    : d(new Private)
{
    d->document = document;
    d->layer = document && document->scene() ? document->scene()->blurLayer() : nullptr;
    if (d->layer) {
        d->strokes = d->layer->elements();
        d->result = d->layer->resultImage();
        d->source = d->layer->sourceImage();
    }
}

FinishBlurCommand::~FinishBlurCommand() = default;

void FinishBlurCommand::redo()
{
    if (!d->document || !d->layer)
        return;
    d->document->setRootImage(d->result, false);
    d->layer->clear();
    d->layer->setVisible(false);
}

void FinishBlurCommand::undo()
{
    if (!d->document || !d->layer)
        return;
    d->document->setRootImage(d->source, false);
    d->layer->setSourceImage(d->source);
    d->layer->setVisible(true);
    d->layer->addElements(d->strokes);
}

int FinishBlurCommand::id() const
{
    return CommandId::FinishBlur;
}
