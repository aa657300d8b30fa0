/*
 * Takes one pen stroke off a layer and puts it back. The constructor copies the stroke at the end
 * of the layer's list, redo appends that copy, and undo drops whatever path is last, without
 * comparing it to the copy. The two therefore mirror each other only while strokes are undone and
 * redone in stack order.
 */
#include "document/commands/addchangeimagelayercommand.h"

#include "canvas/layers/graphicspenlayer.h"
#include "canvas/layers/penstroke.h"
#include "document/commandid.h"

#include <QPointer>

class AddChangeImageLayerCommand::Private
{
public:
    QPointer<GraphicsPenLayer> layer;
    PenStroke stroke;
};

AddChangeImageLayerCommand::AddChangeImageLayerCommand(GraphicsPenLayer *layer)
    : d(new Private)
{
    d->layer = layer;
    const QList<PenStroke> strokes = layer->strokes();
    // last() must not be called on an empty list, so a layer without strokes leaves the default
    // stroke in place.
    if (!strokes.isEmpty())
        d->stroke = strokes.last();
    describe("AddChangeImageLayerCommand");
}

AddChangeImageLayerCommand::~AddChangeImageLayerCommand() = default;

void AddChangeImageLayerCommand::redo()
{
    if (d->layer)
        d->layer->addPath(d->stroke);
    describe("redo");
}

void AddChangeImageLayerCommand::undo()
{
    if (d->layer)
        d->layer->removeLastPath();
    describe("undo");
}

int AddChangeImageLayerCommand::id() const
{
    return CommandId::NoMerge;
}

PenStroke AddChangeImageLayerCommand::stroke() const
{
    return d->stroke;
}

void AddChangeImageLayerCommand::describe(const char *operation)
{
    setText(QStringLiteral("AddChangeImageLayerCommand::%1\t\titem: %2count element: %3")
                .arg(QLatin1String(operation), d->layer ? d->layer->name() : QString())
                .arg(d->stroke.path.elementCount()));
}
