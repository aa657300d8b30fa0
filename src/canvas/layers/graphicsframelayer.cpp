#include "canvas/layers/graphicsframelayer.h"

#include "document/graphicsrootitem.h"

#include <QPainterPath>
#include <QPainterPathStroker>

GraphicsFrameLayer::GraphicsFrameLayer(QObject *parent)
    : GraphicsLayer(QStringLiteral("Frame layer"), parent)
{
    setVisible(false);
}

void GraphicsFrameLayer::setRoot(GraphicsRootItem *root)
{
    prepareGeometryChange();
    m_root = root;
}

GraphicsRootItem *GraphicsFrameLayer::root() const
{
    return m_root;
}

QRectF GraphicsFrameLayer::boundingRect() const
{
    return m_root ? m_root->rect().adjusted(-1, -1, 1, 1) : QRectF();
}

QPainterPath GraphicsFrameLayer::shape() const
{
    QPainterPath outline;
    outline.addRect(boundingRect());
    QPainterPathStroker stroker;
    stroker.setWidth(2);
    return stroker.createStroke(outline).simplified();
}
