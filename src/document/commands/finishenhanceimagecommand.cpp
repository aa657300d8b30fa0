/*
 * Swaps the document's root picture between two snapshots taken at construction, so neither redo
 * nor undo computes a picture. The constructor must run while the layer still holds its settings
 * and picture, since neither is read from it again. Redo writes the result; undo writes the
 * earlier picture and then gives the layer its settings back.
 */
#include "document/commands/finishenhanceimagecommand.h"

#include "canvas/layers/graphicsenhancementlayer.h"
#include "canvas/renderengine.h"
#include "document/commandid.h"
#include "document/document.h"

#include <QPointer>

class FinishEnhanceImageCommand::Private
{
public:
    GraphicsEnhancementLayer *layer() const
    {
        return document && document->scene() ? document->scene()->enhancementLayer() : nullptr;
    }

    QPointer<Document> document;
    ImageSettings settings;
    QImage result;
    QImage before;
};

FinishEnhanceImageCommand::FinishEnhanceImageCommand(Document *document)
    : d(new Private)
{
    d->document = document;
    if (document)
        d->before = document->rootImage();
    if (GraphicsEnhancementLayer *layer = d->layer()) {
        d->settings = layer->settings();
        // Without a run the layer has no pass of its settings to give.
        d->result = layer->isEditing() ? layer->image() : d->before;
    }
}

FinishEnhanceImageCommand::~FinishEnhanceImageCommand() = default;

void FinishEnhanceImageCommand::redo()
{
    if (d->document)
        d->document->setRootImage(d->result, false);
}

void FinishEnhanceImageCommand::undo()
{
    if (!d->document)
        return;
    d->document->setRootImage(d->before, false);
    // The layer is touched after the old picture is back in the document, and its settings go in
    // after the reload.
    if (GraphicsEnhancementLayer *layer = d->layer()) {
        layer->reloadSource();
        layer->setSettings(d->settings);
    }
}

QImage FinishEnhanceImageCommand::result() const
{
    return d->result;
}

int FinishEnhanceImageCommand::id() const
{
    return CommandId::FinishEnhancement;
}
