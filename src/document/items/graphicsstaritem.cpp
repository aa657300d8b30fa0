/*
 * Draws a star with the count handling inherited from the polygon.
 */
#include "document/items/graphicsstaritem.h"

#include "document/items/itemclone.h"
#include "tools/util.h"

GraphicsStarItem::GraphicsStarItem(GraphicsObject *object, QObject *parent)
    : GraphicsPolygonItem(object, Enums::StarDrawing, parent)
{
}

GraphicsItem *GraphicsStarItem::clone() const
{
    return cloneItem<GraphicsStarItem>(*this);
}

void GraphicsStarItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    setPath(Util::starPath(count(), localRect(), 1.0));
    // Skips the polygon's paint, which would replace the star path just stored with a polygon.
    GraphicsPainterPathItem::paint(painter, option, widget);
}
