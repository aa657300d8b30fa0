/*
 * Takes the last stroke off the blur layer and puts it back, each time handing the layer's result
 * image to the document as its root picture. The stroke is copied at construction. If that copy
 * has no image yet, undo replaces it with the layer's own element, so that a later redo adds the
 * completed one.
 */
#include "document/commands/changeblurcommand.h"

#include "canvas/layers/graphicsblurlayer.h"
#include "canvas/renderengine.h"
#include "document/commandid.h"
#include "document/document.h"

#include <QPointer>

class ChangeBlurCommand::Private
{
public:
    void setRootImage()
    {
        if (document && layer)
            document->setRootImage(layer->resultImage(), false);
    }

    QPointer<Document> document;
    QPointer<GraphicsBlurLayer> layer;
    BlurElement stroke;
};

ChangeBlurCommand::ChangeBlurCommand(Document *document)
    : d(new Private)
{
    d->document = document;
    d->layer = document && document->scene() ? document->scene()->blurLayer() : nullptr;
    // A long stroke is still drawn in as it is recorded: its patch is taken
    // when the step is first undone.
    if (d->layer && d->layer->strokeCount() > 0)
        d->stroke = d->layer->lastStroke();
    setText(QStringLiteral("ChangeBlurCommand::ChangeBlurCommand\t\tlayer: %1count element: %2")
                .arg(d->layer ? d->layer->name() : QString())
                .arg(d->stroke.path.elementCount()));
}

ChangeBlurCommand::~ChangeBlurCommand() = default;

void ChangeBlurCommand::redo()
{
    if (!d->layer)
        return;
    d->layer->addElement(d->stroke);
    // The layer has to change first, because this reads its result image.
    d->setRootImage();
}

void ChangeBlurCommand::undo()
{
    if (!d->layer || d->layer->elements().isEmpty())
        return;
    // This must come before the removal: afterwards the layer's last element would be a different
    // stroke, or there would be none.
    if (d->stroke.image.isNull())
        d->stroke = d->layer->elements().constLast();
    d->layer->removeLastElement();
    d->setRootImage();
}

int ChangeBlurCommand::id() const
{
    return CommandId::ChangeBlur;
}
