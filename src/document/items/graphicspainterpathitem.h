#pragma once

#include "document/graphicsitem.h"

// The base of the filled shapes: paints the outline path its subclass builds.
class GraphicsPainterPathItem : public GraphicsItem
{
    Q_OBJECT
public:
    explicit GraphicsPainterPathItem(GraphicsObject *object, QObject *parent = nullptr);
};
