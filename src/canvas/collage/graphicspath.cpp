/*
 * Draws a path item with antialiasing on, saving and restoring the painter so that the hints do
 * not reach whatever is painted next.
 */
#include "canvas/collage/graphicspath.h"

#include <QPainter>

GraphicsPath::GraphicsPath(QGraphicsItem *parent)
    : QGraphicsPathItem(parent)
{
}

void GraphicsPath::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QGraphicsPathItem::paint(painter, option, widget);
    painter->restore();
}
