#include "document/items/graphicsarrowitem.h"

GraphicsArrowItem::GraphicsArrowItem(GraphicsObject *object, QObject *parent)
    : GraphicsItem(object, parent)
{
    setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::ArrowDrawing));
}
