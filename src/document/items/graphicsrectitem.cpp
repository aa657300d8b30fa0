/*
 * Builds a rounded rectangle from the item's size and "RoundedCorners" at every paint; the
 * property is read from the object each time, so no copy has to be kept in step.
 */
#include "document/items/graphicsrectitem.h"

#include "document/graphicsobject.h"
#include "document/items/itemclone.h"

GraphicsRectItem::GraphicsRectItem(GraphicsObject *object, QObject *parent)
    : GraphicsPainterPathItem(object, parent)
{
    setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::RectangleDrawing));
}

GraphicsItem *GraphicsRectItem::clone() const
{
    return cloneItem<GraphicsRectItem>(*this);
}

QPainterPath GraphicsRectItem::roundedRectPath(const QRectF &rect, int roundedCorners)
{
    // Dividing by 200 takes the percentage of half the side: 50 on a 200 by 100 rectangle gives a
    // radius of 25.
    const double radius = roundedCorners * std::min(rect.width(), rect.height()) / 200;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius, Qt::AbsoluteSize);
    return path;
}

void GraphicsRectItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    setPath(roundedRectPath(localRect(), object()->valueAs<int>(QLatin1String("RoundedCorners"))));
    GraphicsPainterPathItem::paint(painter, option, widget);
}
