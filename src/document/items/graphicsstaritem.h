#pragma once

#include "document/items/graphicspainterpathitem.h"

// A star filling the item's rectangle.
class GraphicsStarItem : public GraphicsPainterPathItem
{
    Q_OBJECT
public:
    explicit GraphicsStarItem(GraphicsObject *object, QObject *parent = nullptr);
};
