/*
 * Fills or empties one collage cell through two opposite actions, put and takeOut. The kind
 * decides which of them redo runs, and undo runs the other one.
 */
#include "document/commands/collageitemcommand.h"

#include "canvas/layers/graphicscollagelayer.h"

#include <QPointer>

class CollageItemCommand::Private
{
public:
    QPointer<GraphicsCollageLayer> layer;
    Kind kind = Add;
    int cell = 0;
    QString path;

    void put()
    {
        // The step keeps a path and no image, so the layer is given the path again each time the
        // cell is filled.
        if (layer)
            layer->setCellImage(cell, path);
    }
    void takeOut()
    {
        if (layer)
            layer->clearCellImage(cell);
    }
    QString description(const char *operation) const
    {
        return QStringLiteral("CollageItemCommand::%1\t%2 id: %3 path:\t%4")
            .arg(QLatin1String(operation), kind == Add ? QStringLiteral("Add") : QStringLiteral("Del"))
            .arg(cell)
            .arg(path);
    }
};

CollageItemCommand::CollageItemCommand(GraphicsCollageLayer *layer, Kind kind, int cell, const QString &path)
    : d(new Private)
{
    d->layer = layer;
    d->kind = kind;
    d->cell = cell;
    d->path = path;
    setText(d->description("CollageItemCommand"));
}

CollageItemCommand::~CollageItemCommand() = default;

void CollageItemCommand::redo()
{
    setText(d->description("redo"));
    if (d->kind == Add)
        d->put();
    else
        d->takeOut();
}

void CollageItemCommand::undo()
{
    setText(d->description("undo"));
    // Undoing a Delete fills the cell from the stored path, so the caller must pass the path of
    // the removed picture for that kind too.
    if (d->kind == Add)
        d->takeOut();
    else
        d->put();
}
