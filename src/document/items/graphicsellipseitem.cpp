/*
 * Supplies a path item with an ellipse as its path and leaves the drawing to the base class.
 */
#include "document/items/graphicsellipseitem.h"

#include "document/items/itemclone.h"

GraphicsEllipseItem::GraphicsEllipseItem(GraphicsObject *object, QObject *parent)
    : GraphicsPainterPathItem(object, parent)
{
    setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::EllipseDrawing));
}

GraphicsItem *GraphicsEllipseItem::clone() const
{
    return cloneItem<GraphicsEllipseItem>(*this);
}

void GraphicsEllipseItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // The path is made anew on each paint, so it follows the current size without any resize
    // handling.
    QPainterPath ellipse;
    ellipse.addEllipse(localRect());
    setPath(ellipse);
    GraphicsPainterPathItem::paint(painter, option, widget);
}
