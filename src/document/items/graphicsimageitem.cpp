/*
 * Shows a picture cut to a chosen shape, with an optional outline and shadow. rebuild() renders
 * the source picture into a prepared one at the item's size and computes the outline path; paint()
 * then only draws these two results. Property changes other than the shadow trigger a rebuild, as
 * does a change of size, which is detected by comparing with the size last prepared. The shadow is
 * handed to a separate object and here only widens the bounds.
 */
#include "document/items/graphicsimageitem.h"

#include "canvas/effects/shadowobject.h"
#include "document/graphicsobject.h"
#include "document/items/graphicspolygonitem.h"
#include "document/items/graphicsrectitem.h"
#include "document/items/itemclone.h"
#include "tools/scaledimagecache.h"
#include "tools/util.h"

#include <QPainter>
#include <QPainterPathStroker>

class GraphicsImageItem::Private
{
public:
    // The source picture at its own resolution; each rebuild starts from it, so repeated resizing
    // does not add up losses.
    QImage image;
    ShadowObject *shadow = nullptr;
    // Read only by boundingRect() and the accessor here; it does not alter the shadow's data.
    bool shadowVisible = true;
    QPainterPath outlinePath;
    QImage prepared;
    // The item size the prepared picture was made for.
    QSizeF preparedSize;
    // The prepared picture reduced to the zoom, kept while only the position changes.
    Util::ScaledImageCache cache;
};

namespace {

Enums::ShapeType shapeType(const GraphicsObject *object)
{
    bool ok = false;
    const int type = object->value(QLatin1String("ShapeType")).toInt(&ok);
    // A missing or non-numeric value means no shape.
    return ok ? Enums::ShapeType(type) : Enums::None;
}

} // namespace

GraphicsImageItem::GraphicsImageItem(GraphicsObject *object, QObject *parent)
    : GraphicsItem(object, parent)
    , d(new Private)
{
    setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::ImageDrawing));
    // Must exist before the "Shadow" call below, which uses it without a null test.
    d->shadow = new ShadowObject(this);
    // Named with the class because a constructor does not dispatch to further overrides.
    GraphicsImageItem::propertyChanged(QLatin1String("Image"), object->value(QLatin1String("Image")), QVariant());
    GraphicsImageItem::propertyChanged(QLatin1String("Shadow"), object->value(QLatin1String("Shadow")), QVariant());
    if (!d->image.isNull()) {
        setRect(QRectF(QPointF(0, 0), QSizeF(d->image.size())));
        rebuild();
        update();
    }
    QPen none(Qt::NoPen);
    none.setWidth(0);
    setPen(none);
    // This and setRect() can both report the same change; the second finds the size already
    // prepared and does nothing.
    connect(this, &GraphicsItem::changedRect, this, &GraphicsImageItem::rebuildWhenResized);
}

GraphicsImageItem::~GraphicsImageItem() = default;

QImage GraphicsImageItem::image() const
{
    return d->image;
}

ShadowObject *GraphicsImageItem::shadow() const
{
    return d->shadow;
}

QImage GraphicsImageItem::preparedImage() const
{
    return d->prepared;
}

QPainterPath GraphicsImageItem::outlinePath() const
{
    return d->outlinePath;
}

bool GraphicsImageItem::isShadowVisible() const
{
    return d->shadowVisible;
}

void GraphicsImageItem::setShadowVisible(bool visible)
{
    if (visible == d->shadowVisible)
        return;
    // The scene must hear of the change while boundingRect() still returns the old bounds.
    prepareGeometryChange();
    d->shadowVisible = visible;
}

QPainterPath GraphicsImageItem::shapePath(const GraphicsObject *object, const QRectF &rect)
{
    QPainterPath path;
    switch (shapeType(object)) {
    case Enums::RectangleShape:
    case Enums::BoxShape:
        return GraphicsRectItem::roundedRectPath(rect, object->valueAs<int>(QLatin1String("RoundedCorners")));
    case Enums::EllipseShape:
        path.addEllipse(rect);
        return path;
    case Enums::PolygonShape:
        return Util::polygonPath(GraphicsPolygonItem::boundedCount(object->value(QLatin1String("Count"))), rect, 1.0);
    case Enums::StarShape:
        return Util::starPath(GraphicsPolygonItem::boundedCount(object->value(QLatin1String("Count"))), rect, 1.0);
    // An empty path stands for no shape; it also leaves the picture without an outline.
    default:
        return path;
    }
}

void GraphicsImageItem::rebuild()
{
    const QSizeF itemSize = size();
    // An empty size keeps the earlier prepared picture and outline.
    if (itemSize.isEmpty())
        return;
    d->preparedSize = itemSize;
    const QRectF outer(QPointF(0, 0), itemSize);
    // The picture is clipped one unit inside the shape's full extent: a 100 by 80 item clips to a
    // shape of 98 by 78 at (1, 1).
    const QRectF inner = outer.adjusted(1, 1, -1, -1);
    const QPainterPath shape = shapePath(object(), outer);

    // One pixel per item unit, with the size rounded to whole pixels. A new QImage has undefined
    // contents, hence the transparent fill.
    QImage prepared(outer.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    prepared.fill(Qt::transparent);
    {
        // The block ends the painter before the picture is stored and shared.
        QPainter painter(&prepared);
        painter.setRenderHint(QPainter::Antialiasing, true);
        if (shapeType(object()) != Enums::None)
            painter.setClipPath(shapePath(object(), inner), Qt::ReplaceClip);
        Util::drawImage(&painter, outer, d->image);
    }
    d->prepared = prepared;

    const int outlineSize = object()->outlineSize();
    if (object()->hasOutlineSize() && outlineSize != 0) {
        QPainterPathStroker stroker;
        stroker.setWidth(outlineSize);
        stroker.setCapStyle(Qt::FlatCap);
        stroker.setJoinStyle(Qt::MiterJoin);
        // The stroke lies half inside and half outside the shape, and only the inner half is kept:
        // size 10 shows as a band 5 wide, within the item's rectangle.
        d->outlinePath = stroker.createStroke(shape).intersected(shape);
    } else {
        d->outlinePath = QPainterPath();
    }
}

void GraphicsImageItem::rebuildWhenResized()
{
    // A move leaves the pixels as they are.
    if (size() != d->preparedSize)
        rebuild();
}

void GraphicsImageItem::setRect(const QRectF &rect)
{
    GraphicsItem::setRect(rect);
    // Controls resize with the item's signals blocked.
    rebuildWhenResized();
}

GraphicsItem *GraphicsImageItem::clone() const
{
    return cloneItem<GraphicsImageItem>(*this);
}

void GraphicsImageItem::propertyChanged(QLatin1String key, const QVariant &newValue, const QVariant &oldValue)
{
    if (key == QLatin1String("Image")) {
        const QImage image = propertyValue<QImage>(newValue);
        // A null picture leaves the old one in place; a new one is fitted to the existing
        // rectangle.
        if (!image.isNull())
            d->image = image;
    }
    if (key == QLatin1String("Shadow")) {
        // The shadow's data feeds boundingRect(), so the scene is told first.
        prepareGeometryChange();
        d->shadow->setData(Shadow::fromVariant(newValue));
    } else {
        // Shape, corner, count and outline values are read from the object here, so it must be
        // updated before this call.
        rebuild();
    }
    GraphicsItem::propertyChanged(key, newValue, oldValue);
}

QRectF GraphicsImageItem::boundingRect() const
{
    const QRectF rect(QPointF(0, 0), size());
    // The shadow is still null while the constructor sets "DrawingType", so the pointer is tested.
    if (d->shadow && d->shadow->isEnabled() && d->shadowVisible)
        return d->shadow->boundingRectFor(rect);
    return rect;
}

void GraphicsImageItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    setZValue(object()->zIndex());
    painter->save();
    // Applies to both the picture and the outline.
    painter->setOpacity(object()->opacity());
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    d->cache.draw(painter, QRectF(QPointF(0, 0), size()), d->prepared);
    // Drawn after the picture because the outline lies over its edge.
    if (!d->outlinePath.isEmpty())
        painter->fillPath(d->outlinePath, object()->outlineColor());
    painter->restore();
}
