/*
 * Exchanges two collage cells through the layer's swapCells, keeping only their numbers and no
 * pictures. Undo passes the numbers the other way round, so a move of 2->5 is undone as a swap of
 * 5 and 2.
 */
#include "document/commands/collageitemmovecommand.h"

#include "canvas/layers/graphicscollagelayer.h"

#include <QPointer>

class CollageItemMoveCommand::Private
{
public:
    QPointer<GraphicsCollageLayer> layer;
    int from = 0;
    int to = 0;

    QString description(const char *operation) const
    {
        return QStringLiteral("CollageItemMoveCommand::%1\tmove: %2->%3")
            .arg(QLatin1String(operation))
            .arg(from)
            .arg(to);
    }
};

CollageItemMoveCommand::CollageItemMoveCommand(GraphicsCollageLayer *layer, int from, int to)
    : d(new Private)
{
    d->layer = layer;
    d->from = from;
    d->to = to;
    setText(d->description("CollageItemMoveCommand"));
}

CollageItemMoveCommand::~CollageItemMoveCommand() = default;

void CollageItemMoveCommand::redo()
{
    setText(d->description("redo"));
    if (d->layer)
        d->layer->swapCells(d->from, d->to);
}

void CollageItemMoveCommand::undo()
{
    // The text changes even when the layer is gone; only the swap depends on it.
    setText(d->description("undo"));
    if (d->layer)
        d->layer->swapCells(d->to, d->from);
}
