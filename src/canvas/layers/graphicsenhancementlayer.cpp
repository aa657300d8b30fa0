#include "canvas/layers/graphicsenhancementlayer.h"

GraphicsEnhancementLayer::GraphicsEnhancementLayer(QObject *parent)
    : GraphicsLayer(QStringLiteral("Enhancement layer"), parent)
{
}

void GraphicsEnhancementLayer::setTarget(GraphicsItem *target)
{
    if (!target)
        return;
    prepareGeometryChange();
    m_target = target;
}

GraphicsItem *GraphicsEnhancementLayer::target() const
{
    return m_target;
}

QImage GraphicsEnhancementLayer::image() const
{
    return m_result;
}

QRectF GraphicsEnhancementLayer::boundingRect() const
{
    return m_target ? m_target->boundingRect() : QRectF();
}
