/*
 * Resizes the root picture through the document and, when the given item is the one that carries
 * the root object, moves and scales the items on the picture by the same factors. The picture is
 * saved at construction: redo measures the factors against it and undo puts it back. Redo also
 * saves the transform and position of each child before changing them, so undo relies on a redo
 * having run first.
 */
#include "document/commands/resizecommand.h"

#include "canvas/renderengine.h"
#include "document/commandid.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "document/graphicsrootitem.h"
#include "document/variantdisplaystring.h"

#include <QMap>
#include <QPointer>

class ResizeCommand::Private
{
public:
    bool itemIsRoot() const
    {
        return item && document && item->object() && item->object() == document->rootObject();
    }

    QList<QGraphicsItem *> objectsOnPicture() const
    {
        RenderEngine *scene = document ? document->scene() : nullptr;
        return scene && scene->rootItem() ? scene->rootItem()->childItems() : QList<QGraphicsItem *>();
    }

    QPointer<Document> document;
    QPointer<GraphicsItem> item;
    QSize size;
    QRect crop;
    QImage before;
    QMap<QGraphicsItem *, QTransform> transforms;
    QMap<QGraphicsItem *, QPointF> positions;
};

ResizeCommand::ResizeCommand(Document *document, GraphicsItem *item, const QSize &size, const QRect &crop)
    : d(new Private)
{
    d->document = document;
    d->item = item;
    d->size = size;
    d->crop = crop;
    if (document)
        d->before = document->rootImage();
    setText(QStringLiteral("ResizeCommand::ResizeCommand\titem: %1").arg(item ? item->name() : QString()));
}

ResizeCommand::~ResizeCommand() = default;

void ResizeCommand::redo()
{
    if (!d->document)
        return;
    setText(QStringLiteral("ResizeCommand::redo\titem: %1resolution: %2crop: %3")
                .arg(d->item ? d->item->name() : QString(), variantToDisplayString(d->size),
                     variantToDisplayString(d->crop)));
    d->document->resizeImage(d->size, d->crop, false);

    if (d->itemIsRoot()) {
        // The sizes come from the saved picture, since the document's own has been resized by now.
        const bool whole = d->crop.isNull() || d->crop == d->before.rect();
        const QSize source = whole ? d->before.size() : d->crop.size();
        // An empty source would mean a division by zero below.
        if (!source.isEmpty()) {
            const double sx = double(d->size.width()) / source.width();
            const double sy = double(d->size.height()) / source.height();
            const QList<QGraphicsItem *> children = d->objectsOnPicture();
            for (QGraphicsItem *child : children) {
                d->transforms.insert(child, child->transform());
                d->positions.insert(child, child->pos());
                // The crop's corner becomes the origin before the scaling. A crop at (100, 50) of
                // 400 x 200 brought to 800 x 600 gives the factors 2 and 3, so a child at (150,
                // 70) goes to (50, 20) and ends at (100, 60).
                child->moveBy(-d->crop.left(), -d->crop.top());
                QTransform transform = child->transform();
                // QTransform applies this scaling ahead of what it already holds, so a turned
                // child is stretched along its own axes.
                transform.scale(sx, sy);
                child->setTransform(transform);
                const QPointF position = child->pos();
                child->setPos(position.x() * sx, position.y() * sy);
            }
        }
    }
    if (RenderEngine *scene = d->document->scene())
        scene->deselectAll();
}

void ResizeCommand::undo()
{
    if (!d->document)
        return;
    d->document->setRootImage(d->before, false);
    if (d->itemIsRoot()) {
        const QList<QGraphicsItem *> children = d->objectsOnPicture();
        for (QGraphicsItem *child : children) {
            // The saved values are set as they were rather than computed back, so rounding does
            // not add up over repeated undo and redo.
            child->setTransform(d->transforms.value(child));
            child->setPos(d->positions.value(child));
        }
    }
    if (RenderEngine *scene = d->document->scene())
        scene->deselectAll();
}

int ResizeCommand::id() const
{
    return CommandId::Resize;
}
