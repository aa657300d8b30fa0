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
    // Seen before and after the step; the one seen is shared with the document.
    QImage before;
    QImage after;
    // The layer's source the step was made on: its pictures are that
    // source's passes, which an undo or redo in the tool shows as they are.
    qint64 sourceKey = 0;
};

ImageEnhancementCommand::ImageEnhancementCommand(Document *document, int kind, float value)
    : d(new Private)
{
    d->document = document;
    d->kindValue = kind;
    if (GraphicsEnhancementLayer *layer = d->layer()) {
        d->oldValue = layer->value(d->kind());
        d->baseSettings = layer->baseSettings();
        d->sourceKey = layer->sourceKey();
    }
    d->newValue = value - GraphicsEnhancementLayer::settingsValue(d->baseSettings, d->kind());
    setText(d->description("ImageEnhancementCommand", d->newValue));
}

ImageEnhancementCommand::~ImageEnhancementCommand() = default;

void ImageEnhancementCommand::redo()
{
    apply(false);
}

void ImageEnhancementCommand::undo()
{
    apply(true);
}

void ImageEnhancementCommand::apply(bool undo)
{
    const float value = undo ? d->oldValue : d->newValue;
    GraphicsEnhancementLayer *layer = d->layer();
    if (!layer)
        return;
    const bool first = !d->done;
    d->done = true;
    setText(d->description(undo ? "undo" : "redo", value));
    layer->setBaseSettings(d->baseSettings);

    if (d->document->tool() == Enums::Tool::ImageEnhancement) {
        // The layer shows the result; without a prepared run no pass can be made.
        if (first && !layer->isEditing()) {
            setObsolete(true);
            return;
        }
        // What the step showed, for a redo outside the tool.
        if (undo && d->after.isNull())
            d->after = layer->image();
        const QImage &seen = undo ? d->before : d->after;
        if (!seen.isNull() && d->sourceKey != 0 && layer->sourceKey() == d->sourceKey)
            layer->setValue(d->kind(), value, seen);
        else
            layer->setValue(d->kind(), value);
        return;
    }
    // The sliders follow the step; the picture is the one seen then, as it was.
    const float previous = layer->value(d->kind());
    layer->setValue(d->kind(), value);
    QImage &kept = undo ? d->before : d->after;
    if (!kept.isNull()) {
        d->document->setRootImage(kept, false);
        return;
    }
    const QImage corrected = layer->render();
    if (corrected.isNull()) {
        // The picture stays as it was, and so does the layer.
        layer->setValue(d->kind(), previous);
        if (first)
            setObsolete(true);
        return;
    }
    kept = corrected;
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
    if (!next || !next->joins(this))
        return false;
    d->newValue = next->d->newValue;
    // The picture after is now the one of the value taken.
    d->after = QImage();
    setText(d->description("mergeWith", d->newValue));
    return true;
}

bool ImageEnhancementCommand::joins(const QUndoCommand *step) const
{
    const auto *earlier = dynamic_cast<const ImageEnhancementCommand *>(step);
    return earlier && earlier->d->kindValue == d->kindValue && earlier->d->baseSettings == d->baseSettings;
}

void ImageEnhancementCommand::setPictureBefore(const QImage &picture)
{
    d->before = picture;
}

void ImageEnhancementCommand::setPictureAfter(const QImage &picture)
{
    d->after = picture;
}

float ImageEnhancementCommand::oldValue() const
{
    return d->oldValue;
}

float ImageEnhancementCommand::newValue() const
{
    return d->newValue;
}
