#include "document/items/graphicsstaritem.h"

GraphicsStarItem::GraphicsStarItem(GraphicsObject *object, QObject *parent)
    : GraphicsPainterPathItem(object, parent)
{
    setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::StarDrawing));
}
