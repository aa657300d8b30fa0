#include "document/items/graphicspolygonitem.h"

GraphicsPolygonItem::GraphicsPolygonItem(GraphicsObject *object, QObject *parent)
    : GraphicsPainterPathItem(object, parent)
{
    setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::PolygonDrawing));
}
