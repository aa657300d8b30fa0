/*
 * Declares the elliptical kind of path item, which adds its own outline and clone and otherwise
 * relies on the base.
 */
#pragma once

#include "document/items/graphicspainterpathitem.h"

// An ellipse filling the item's rectangle.
class GraphicsEllipseItem : public GraphicsPainterPathItem
{
    Q_OBJECT
public:
    explicit GraphicsEllipseItem(GraphicsObject *object, QObject *parent = nullptr);

    GraphicsItem *clone() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};
