#include "document/items/graphicsrectitem.h"

GraphicsRectItem::GraphicsRectItem(GraphicsObject *object, QObject *parent)
    : GraphicsPainterPathItem(object, parent)
{
    setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::RectangleDrawing));
}
