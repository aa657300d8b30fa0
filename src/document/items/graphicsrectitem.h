#pragma once

#include "document/items/graphicspainterpathitem.h"

// A rectangle whose corners are rounded by "RoundedCorners" percent of half
// its shorter side: 100 turns the shorter side into a half circle.
class GraphicsRectItem : public GraphicsPainterPathItem
{
    Q_OBJECT
public:
    explicit GraphicsRectItem(GraphicsObject *object, QObject *parent = nullptr);

    GraphicsItem *clone() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The rounded rectangle of a size; shared with the clip shapes of pictures.
    static QPainterPath roundedRectPath(const QRectF &rect, int roundedCorners);
};
