#include "document/commands/autoenhanceimagecommand.h"

#include "canvas/layers/graphicsenhancementlayer.h"
#include "canvas/renderengine.h"
#include "document/commandid.h"
#include "document/document.h"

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
    // The root picture, which the layer corrects while its tool is in use,
    // and the picture seen, which outside the tool is the root's.
    QImage before;
    QImage shownBefore;
    // The correction made by the first redo, given back by every later one.
    QImage after;
    bool done = false;
};

AutoEnhanceImageCommand::AutoEnhanceImageCommand(Document *document, QWidget *button)
    : d(new Private)
{
    d->document = document;
    d->button = button;
    if (document) {
        d->before = document->rootImage();
        d->shownBefore = document->shownRootImage();
    }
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
    const QImage corrected = d->after.isNull() ? layer->image() : d->after;
    if (corrected.isNull()) {
        // Nothing to correct: the layer goes back to what it showed.
        layer->reloadSource();
        layer->setSettings(d->settingsBefore);
        if (first)
            setObsolete(true);
        return;
    }
    d->after = corrected;
    d->setButtonEnabled(false);
    d->document->setRootImage(corrected, false);
}

void AutoEnhanceImageCommand::undo()
{
    GraphicsEnhancementLayer *layer = d->layer();
    if (!layer)
        return;
    setText(QStringLiteral("AutoEnhanceImageCommand::undo"));
    // In the tool the layer shows its settings over the root picture;
    // elsewhere the picture seen is the root.
    const bool inTool = d->document->tool() == Enums::Tool::ImageEnhancement;
    d->document->setRootImage(inTool || d->shownBefore.isNull() ? d->before : d->shownBefore, true);
    layer->reloadSource();
    layer->setSettings(d->settingsBefore);
    d->setButtonEnabled(true);
}

int AutoEnhanceImageCommand::id() const
{
    return CommandId::AutoEnhance;
}
