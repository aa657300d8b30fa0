#pragma once

#include "document/graphicsitem.h"

// An arrow between two points.
class GraphicsArrowItem : public GraphicsItem
{
    Q_OBJECT
public:
    explicit GraphicsArrowItem(GraphicsObject *object, QObject *parent = nullptr);
};
