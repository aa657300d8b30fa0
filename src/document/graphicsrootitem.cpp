/*
 * Paints the document's picture as the canvas background and takes in picture files dropped on it.
 * The picture is read from the root object at construction and replaced through propertyChanged();
 * paint() draws it through a cache over the item's size. During a drag, the enter event collects
 * the usable files, and the move and drop events rely on that list.
 */
#include "document/graphicsrootitem.h"

#include "app/droppedimagefiles.h"
#include "app/mimepayloads.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "tools/scaledimagecache.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneDragDropEvent>
#include <QPainter>

class GraphicsRootItem::Private
{
public:
    // The readable picture files of the drag over the item.
    QStringList dropFiles;
    QImage image;
    // A large picture is reduced to its on-screen size once per zoom, not per paint.
    Util::ScaledImageCache cache;
};

GraphicsRootItem::GraphicsRootItem(GraphicsObject *root, QObject *parent)
    : GraphicsItem(root, parent)
    , d(new Private)
{
    setFlag(ItemIsSelectable, false);
    setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::NonDrawing));
    const QImage image = root->valueAs<QImage>(QLatin1String("Image"));
    // Without a picture the item keeps the rectangle it got from its base.
    if (!image.isNull()) {
        d->image = image;
        setRect(QRectF(QPointF(0, 0), QSizeF(image.size())));
        update();
    }
    // paint() draws the picture only while the pen style is NoPen, so another pen style would hide
    // it.
    QPen none(Qt::NoPen);
    none.setWidth(0);
    setPen(none);
    setAcceptDrops(true);
}

GraphicsRootItem::~GraphicsRootItem() = default;

QImage GraphicsRootItem::image() const
{
    return d->image;
}

void GraphicsRootItem::propertyChanged(QLatin1String key, const QVariant &newValue, const QVariant &oldValue)
{
    if (key == QLatin1String("Image")) {
        // A null picture is ignored and the previous one stays. The rectangle is not touched here,
        // so a new picture is drawn at the present size.
        const QImage image = propertyValue<QImage>(newValue);
        if (!image.isNull())
            d->image = image;
    }
    GraphicsItem::propertyChanged(key, newValue, oldValue);
}

void GraphicsRootItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    setZValue(object()->zIndex());
    painter->setOpacity(object()->opacity());
    if (pen().style() == Qt::NoPen)
        d->cache.draw(painter, QRectF(QPointF(0, 0), size()), d->image);
}

void GraphicsRootItem::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    // While a modal dialog is open, the document takes no drops.
    if (QApplication::activeModalWidget()) {
        event->ignore();
        return;
    }
    const QMimeData *mime = event->mimeData();
    // The list is made once on entry, so move events need not examine the files again; an empty
    // list refuses the drag.
    d->dropFiles = mimeHasKind(mime, MimeKind::UriList) ? imageFilesFromMime(mime) : QStringList();
    event->setDropAction(Qt::MoveAction);
    event->setAccepted(!d->dropFiles.isEmpty());
}

void GraphicsRootItem::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    event->setAccepted(!d->dropFiles.isEmpty());
}

void GraphicsRootItem::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    // The scene belongs to the document; only the first file is added.
    Document *document = scene() ? qobject_cast<Document *>(scene()->parent()) : nullptr;
    // Outside a scene whose parent is a Document there is nothing to add the picture to.
    if (d->dropFiles.isEmpty() || !document)
        return;
    event->acceptProposedAction();
    document->setTool(Enums::Tool::AddImage);
    document->addImageFromFile(d->dropFiles.first());
}
