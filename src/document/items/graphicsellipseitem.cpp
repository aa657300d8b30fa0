#include "document/items/graphicsellipseitem.h"

GraphicsEllipseItem::GraphicsEllipseItem(GraphicsObject *object, QObject *parent)
    : GraphicsPainterPathItem(object, parent)
{
    setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::EllipseDrawing));
}
