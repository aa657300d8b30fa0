#include "document/commands/startblurcommand.h"

#include "canvas/layers/graphicsblurlayer.h"
#include "canvas/renderengine.h"
#include "document/commandid.h"
#include "document/document.h"
#include "document/graphicsobject.h"

#include <QPointer>

class StartBlurCommand::Private
{
public:
    QPointer<GraphicsBlurLayer> layer;
    QImage picture;
    QImage previousSource;
};

StartBlurCommand::StartBlurCommand(Document *document)
    : d(new Private)
{
    d->layer = document && document->scene() ? document->scene()->blurLayer() : nullptr;
    if (GraphicsObject *root = document ? document->rootObject() : nullptr)
        d->picture = root->valueAs<QImage>(QLatin1String("Image"));
    if (d->layer) {
        d->previousSource = d->layer->sourceImage();
        setText(QStringLiteral("StartBlurCommand::StartBlurCommand\t\tlayer: %1Start Blur").arg(d->layer->name()));
    }
}

StartBlurCommand::~StartBlurCommand() = default;

void StartBlurCommand::redo()
{
    if (!d->layer)
        return;
    d->layer->setSourceImage(d->picture);
    d->layer->setVisible(true);
}

void StartBlurCommand::undo()
{
    if (!d->layer)
        return;
    d->layer->setSourceImage(d->previousSource);
    d->layer->setVisible(false);
}

int StartBlurCommand::id() const
{
    return CommandId::StartBlur;
}
