#pragma once

#include "document/items/graphicspainterpathitem.h"

// A regular polygon filling the item's rectangle.
class GraphicsPolygonItem : public GraphicsPainterPathItem
{
    Q_OBJECT
public:
    explicit GraphicsPolygonItem(GraphicsObject *object, QObject *parent = nullptr);
};
