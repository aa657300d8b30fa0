#include "document/commands/finishblurcommand.h"

#include "canvas/layers/graphicsblurlayer.h"
#include "canvas/renderengine.h"
#include "document/commandid.h"
#include "document/commands/picturechange.h"
#include "document/document.h"

#include <QPointer>

class FinishBlurCommand::Private
{
public:
    QPointer<Document> document;
    QPointer<GraphicsBlurLayer> layer;
    QList<BlurElement> strokes;
    // The layer's pictures until the first redo; then only what the strokes
    // changed between them.
    QImage result;
    QImage source;
    bool baked = false;
    PictureChange change;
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
    if (d->baked) {
        // The last stroke's redo has just given the picture the strokes again.
        d->document->setRootImage(d->change.redo(d->document->rootImage()), false);
    } else {
        d->change = PictureChange(d->source, d->result);
        d->document->setRootImage(d->result, false);
        d->result = QImage();
        d->source = QImage();
        d->baked = true;
    }
    d->layer->clear();
    // The source is kept in the change: the hidden layer holds no picture of
    // its own until the next sequence gives it one.
    d->layer->setSourceImage(QImage());
    d->layer->setVisible(false);
}

void FinishBlurCommand::undo()
{
    if (!d->document || !d->layer)
        return;
    const QImage baked = d->document->rootImage();
    const QImage source = d->change.undo(baked);
    // Another picture than the bake's own stays, without the strokes over it.
    if (source.isNull())
        return;
    d->document->setRootImage(source, false);
    // The picture shown until now is the bake's, the strokes drawn in: the
    // layer takes it as it is instead of drawing them again on a copy.
    if (source.cacheKey() != baked.cacheKey()) {
        d->layer->restore(source, baked, d->strokes);
    } else {
        d->layer->setSourceImage(source);
        d->layer->addElements(d->strokes);
    }
    d->layer->setVisible(true);
}

int FinishBlurCommand::id() const
{
    return CommandId::FinishBlur;
}
