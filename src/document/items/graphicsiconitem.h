#pragma once

#include "document/graphicsitem.h"

// A sticker: an SVG picture drawn sharp at any size.
class GraphicsIconItem : public GraphicsItem
{
    Q_OBJECT
public:
    explicit GraphicsIconItem(GraphicsObject *object, QObject *parent = nullptr);
};
