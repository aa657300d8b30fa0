#include "document/commands/autoenhanceimagecommand.h"

#include "canvas/layers/graphicsenhancementlayer.h"
#include "canvas/renderengine.h"
#include "document/commandid.h"
#include "document/document.h"
#include "document/graphicsobject.h"

#include <QPointer>
#include <QWidget>

class AutoEnhanceImageCommand::Private
{
public:
    GraphicsEnhancementLayer *layer() const
    {
        return document && document->scene() ? document->scene()->enhancementLayer() : nullptr;
    }

    void setButtonEnabled(bool enabled)
    {
        if (button)
            button->setEnabled(enabled);
    }

    QPointer<Document> document;
    QPointer<QWidget> button;
    ImageSettings settingsBefore;
    QImage before;
    bool done = false;
};

AutoEnhanceImageCommand::AutoEnhanceImageCommand(Document *document, QWidget *button)
    : d(new Private)
{
    d->document = document;
    d->button = button;
    if (GraphicsObject *root = document ? document->rootObject() : nullptr)
        d->before = root->valueAs<QImage>(QLatin1String("Image"));
    setText(QStringLiteral("AutoEnhanceImageCommand::AutoEnhanceImageCommand"));
}

AutoEnhanceImageCommand::~AutoEnhanceImageCommand() = default;

void AutoEnhanceImageCommand::redo()
{
    GraphicsEnhancementLayer *layer = d->layer();
    if (!layer)
        return;
    const bool first = !d->done;
    d->done = true;
    setText(QStringLiteral("AutoEnhanceImageCommand::redo"));
    d->settingsBefore = layer->settings();
    layer->autoEnhance();
    const QImage corrected = layer->image();
    if (corrected.isNull()) {
        // Nothing to correct: the layer goes back to what it showed.
        layer->reloadSource();
        layer->setSettings(d->settingsBefore);
        if (first)
            setObsolete(true);
        return;
    }
    d->setButtonEnabled(false);
    d->document->setRootImage(corrected, false);
}

void AutoEnhanceImageCommand::undo()
{
    GraphicsEnhancementLayer *layer = d->layer();
    if (!layer)
        return;
    setText(QStringLiteral("AutoEnhanceImageCommand::undo"));
    d->document->setRootImage(d->before, true);
    layer->reloadSource();
    layer->setSettings(d->settingsBefore);
    d->setButtonEnabled(true);
}

int AutoEnhanceImageCommand::id() const
{
    return CommandId::AutoEnhance;
}
