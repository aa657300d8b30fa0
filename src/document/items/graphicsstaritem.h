#pragma once

#include "document/items/graphicspolygonitem.h"

// A star of "Count" points stretched to fill the item's rectangle.
class GraphicsStarItem : public GraphicsPolygonItem
{
    Q_OBJECT
public:
    explicit GraphicsStarItem(GraphicsObject *object, QObject *parent = nullptr);

    GraphicsItem *clone() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};
