#pragma once

#include <QGraphicsPathItem>

// An outline on the canvas, always drawn smooth.
class GraphicsPath : public QGraphicsPathItem
{
public:
    explicit GraphicsPath(QGraphicsItem *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};
