#include "document/commands/imageenhancementcommand.h"

#include "canvas/layers/graphicsenhancementlayer.h"
#include "canvas/renderengine.h"
#include "document/commandid.h"
#include "document/document.h"

#include <QMetaEnum>
#include <QPointer>

class ImageEnhancementCommand::Private
{
public:
    GraphicsEnhancementLayer *layer() const
    {
        return document && document->scene() ? document->scene()->enhancementLayer() : nullptr;
    }

    Enums::ImageEnhancement kind() const
    {
        return Enums::ImageEnhancement(kindValue);
    }

    QString description(const char *operation, float value) const
    {
        const char *key = QMetaEnum::fromType<Enums::ImageEnhancement>().valueToKey(kindValue);
        return QStringLiteral("ImageEnhancementCommand::%1\t%2 selector: %3")
            .arg(QLatin1String(operation), QLatin1String(key ? key : ""), QString::number(value, 'g'));
    }

    QPointer<Document> document;
    int kindValue = 0;
    float oldValue = 0;
    float newValue = 0;
    ImageSettings baseSettings;
    bool done = false;
};

ImageEnhancementCommand::ImageEnhancementCommand(Document *document, int kind, float value)
    : d(new Private)
{
    d->document = document;
    d->kindValue = kind;
    if (GraphicsEnhancementLayer *layer = d->layer()) {
        d->oldValue = layer->value(d->kind());
        d->baseSettings = layer->baseSettings();
    }
    d->newValue = value - GraphicsEnhancementLayer::settingsValue(d->baseSettings, d->kind());
    setText(d->description("ImageEnhancementCommand", d->newValue));
}

ImageEnhancementCommand::~ImageEnhancementCommand() = default;

void ImageEnhancementCommand::redo()
{
    apply(d->newValue, "redo");
}

void ImageEnhancementCommand::undo()
{
    apply(d->oldValue, "undo");
}

void ImageEnhancementCommand::apply(float value, const char *operation)
{
    GraphicsEnhancementLayer *layer = d->layer();
    if (!layer)
        return;
    const bool first = !d->done;
    d->done = true;
    setText(d->description(operation, value));
    layer->setBaseSettings(d->baseSettings);

    if (d->document->tool() == Enums::Tool::ImageEnhancement) {
        // The layer shows the result; without a prepared run no pass can be made.
        if (first && !layer->isEditing()) {
            setObsolete(true);
            return;
        }
        layer->setValue(d->kind(), value);
        return;
    }
    const float previous = layer->value(d->kind());
    layer->setValue(d->kind(), value);
    const QImage corrected = layer->render();
    if (corrected.isNull()) {
        // The picture stays as it was, and so does the layer.
        layer->setValue(d->kind(), previous);
        if (first)
            setObsolete(true);
        return;
    }
    d->document->setRootImage(corrected, false);
}

int ImageEnhancementCommand::id() const
{
    return CommandId::ImageEnhancement;
}

bool ImageEnhancementCommand::mergeWith(const QUndoCommand *other)
{
    if (other->id() != id() || other->isObsolete())
        return false;
    const auto *next = dynamic_cast<const ImageEnhancementCommand *>(other);
    if (!next || next->d->kindValue != d->kindValue || next->d->baseSettings != d->baseSettings)
        return false;
    d->newValue = next->d->newValue;
    setText(d->description("mergeWith", d->newValue));
    return true;
}

float ImageEnhancementCommand::oldValue() const
{
    return d->oldValue;
}

float ImageEnhancementCommand::newValue() const
{
    return d->newValue;
}
