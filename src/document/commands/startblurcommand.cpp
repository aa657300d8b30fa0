#include "document/commands/startblurcommand.h"

#include "canvas/layers/graphicsblurlayer.h"
#include "canvas/renderengine.h"
#include "document/commandid.h"
#include "document/document.h"

#include <QPointer>

class StartBlurCommand::Private
{
public:
    QPointer<Document> document;
    QPointer<GraphicsBlurLayer> layer;
    QImage previousSource;
};

StartBlurCommand::StartBlurCommand(Document *document)
    : d(new Private)
{
    d->document = document;
    d->layer = document && document->scene() ? document->scene()->blurLayer() : nullptr;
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
    // The picture the sequence begins on is the one shown whenever the start
    // is redone: it need not be kept here for the whole history.
    d->layer->setSourceImage(d->document ? d->document->rootImage() : QImage());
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
