#pragma once

#include "document/items/graphicspainterpathitem.h"

// A rectangle with optionally rounded corners.
class GraphicsRectItem : public GraphicsPainterPathItem
{
    Q_OBJECT
public:
    explicit GraphicsRectItem(GraphicsObject *object, QObject *parent = nullptr);
};
