#pragma once

#include "document/graphicsitem.h"

// An inserted picture.
class GraphicsImageItem : public GraphicsItem
{
    Q_OBJECT
public:
    explicit GraphicsImageItem(GraphicsObject *object, QObject *parent = nullptr);
};
