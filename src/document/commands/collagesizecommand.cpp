/*
 * Sets the collage's frame width to the old or the new value held by SelectorCommand. Both redo
 * and undo let the base class act first and then pass the matching value to apply, which finds the
 * layer through the scene. Merging is left to the base class as well, with the text refreshed
 * after it succeeds.
 */
#include "document/commands/collagesizecommand.h"

#include "canvas/layers/graphicscollagelayer.h"
#include "canvas/renderengine.h"
#include "document/commandid.h"
#include "document/variantdisplaystring.h"

class CollageSizeCommand::Private
{
public:
    QPointer<RenderEngine> scene;
};

namespace {

QString description(const char *operation, const QVariant &value)
{
    return QStringLiteral("CollageSizeCommand::%1\tsize: %2")
        .arg(QLatin1String(operation), variantToDisplayString(value));
}

} // namespace

CollageSizeCommand::CollageSizeCommand(InterfaceSelector *selector, RenderEngine *scene)
    : SelectorCommand(selector)
    , d(new Private)
{
    d->scene = scene;
    setText(description("CollageSizeCommand", newValue()));
}

CollageSizeCommand::~CollageSizeCommand() = default;

void CollageSizeCommand::redo()
{
    SelectorCommand::redo();
    apply(newValue(), "redo");
}

void CollageSizeCommand::undo()
{
    SelectorCommand::undo();
    apply(oldValue(), "undo");
}

int CollageSizeCommand::id() const
{
    // QUndoStack offers a command for merging only when its id equals that of the step before it.
    return CommandId::CollageSize;
}

bool CollageSizeCommand::mergeWith(const QUndoCommand *other)
{
    // The collage stack offers only the next width change.
    if (!SelectorCommand::mergeWith(other))
        return false;
    setText(description("mergeWith", newValue()));
    return true;
}

void CollageSizeCommand::apply(const QVariant &value, const char *operation)
{
    setText(description(operation, value));
    // toInt() gives 0 for a value that cannot be converted, and the layer would then get a width
    // of 0.
    if (GraphicsCollageLayer *layer = d->scene ? d->scene->collageLayer() : nullptr)
        layer->setFrameWidth(value.toInt());
}
