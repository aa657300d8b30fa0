/*
 * Cuts an item's picture to a rectangle and can put the full picture back. The constructor keeps
 * the image as it was, while redo cuts the one the item holds when it runs. For the root object,
 * redo also moves the child items and records the shift, which undo reverses before restoring the
 * kept image.
 */
#include "document/commands/cropcommand.h"

#include "document/commandid.h"
#include "document/document.h"
#include "document/graphicsitem.h"
#include "document/graphicsobject.h"
#include "document/variantdisplaystring.h"

#include <QPointer>

namespace {

const QLatin1String KeyImage("Image");

bool isRoot(const GraphicsObject *object)
{
    return object->objectType() == GraphicsObject::Root;
}

void moveChildren(GraphicsItem *item, const QPoint &shift)
{
    const QList<QGraphicsItem *> children = item->childItems();
    for (QGraphicsItem *child : children)
        child->moveBy(shift.x(), shift.y());
}

} // namespace

class CropCommand::Private
{
public:
    QPointer<Document> document;
    QPointer<GraphicsItem> item;
    QRect rect;
    QImage before;
    QPoint shift;
};

CropCommand::CropCommand(Document *document, GraphicsItem *item, const QRect &rect)
    : d(new Private)
{
    d->document = document;
    d->item = item;
    d->rect = rect;
    if (GraphicsObject *object = item ? item->object() : nullptr)
        d->before = object->valueAs<QImage>(KeyImage);
    setText(QStringLiteral("CropCommand::CropCommand\titem: %1").arg(item ? item->name() : QString()));
}

CropCommand::~CropCommand() = default;

void CropCommand::redo()
{
    GraphicsObject *object = d->item ? d->item->object() : nullptr;
    if (!object || !d->document)
        return;
    const QImage picture = object->valueAs<QImage>(KeyImage);
    if (picture.isNull())
        return;
    setText(QStringLiteral("CropCommand::redo\titem: %1rect: %2")
                .arg(d->item->name(), variantToDisplayString(d->rect)));
    // Where the rectangle reaches past the picture, copy() fills in zero pixels; a null rectangle
    // copies the whole picture.
    const QImage cut = picture.copy(d->rect);
    if (!isRoot(object)) {
        object->setValue(KeyImage, cut);
        return;
    }
    d->document->setRootImage(cut, true);
    // The rectangle's corner becomes the new origin: a crop at (30, 20) gives a shift of (-30,
    // -20), and a child at (100, 50) lands at (70, 30).
    d->shift = -d->rect.topLeft();
    moveChildren(d->item, d->shift);
}

void CropCommand::undo()
{
    GraphicsObject *object = d->item ? d->item->object() : nullptr;
    if (!object || !d->document)
        return;
    // The shift is still (0, 0) if no redo got as far as moving the children, so nothing moves
    // then.
    if (isRoot(object))
        moveChildren(d->item, -d->shift);
    d->document->setItemImage(d->item, d->before);
}

int CropCommand::id() const
{
    return CommandId::Crop;
}
