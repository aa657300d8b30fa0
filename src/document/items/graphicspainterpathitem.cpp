#include "document/items/graphicspainterpathitem.h"

GraphicsPainterPathItem::GraphicsPainterPathItem(GraphicsObject *object, QObject *parent)
    : GraphicsItem(object, parent)
{
}
