/*
 * Sets the collage's frame colour to the old or the new value held by SelectorCommand. Both redo
 * and undo let the base class act first and then pass the matching value to apply, which updates
 * the step's text and the layer.
 */
#include "document/commands/collagecolorcommand.h"

#include "canvas/layers/graphicscollagelayer.h"
#include "canvas/renderengine.h"
#include "document/variantdisplaystring.h"

#include <QColor>

class CollageColorCommand::Private
{
public:
    QPointer<RenderEngine> scene;
};

namespace {

QString description(const char *operation, const QVariant &value)
{
    return QStringLiteral("CollageColorCommand::%1\tcolor: %2")
        .arg(QLatin1String(operation), variantToDisplayString(value));
}

} // namespace

CollageColorCommand::CollageColorCommand(InterfaceSelector *selector, RenderEngine *scene)
    : SelectorCommand(selector)
    , d(new Private)
{
    d->scene = scene;
    setText(description("CollageColorCommand", newValue()));
}

CollageColorCommand::~CollageColorCommand() = default;

void CollageColorCommand::redo()
{
    SelectorCommand::redo();
    apply(newValue(), "redo");
}

void CollageColorCommand::undo()
{
    SelectorCommand::undo();
    apply(oldValue(), "undo");
}

void CollageColorCommand::apply(const QVariant &value, const char *operation)
{
    setText(description(operation, value));
    // The layer is looked up through the scene on each call and not stored; if either is absent,
    // only the text changes.
    if (GraphicsCollageLayer *layer = d->scene ? d->scene->collageLayer() : nullptr)
        layer->setColor(value.value<QColor>());
}
