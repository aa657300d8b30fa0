#include "canvas/layers/graphicsblurlayer.h"

GraphicsBlurLayer::GraphicsBlurLayer(QObject *parent)
    : GraphicsLayer(QStringLiteral("Blur layer"), parent)
{
    // Its tool's input reaches it through the scene's event filter; the clicks
    // of every other tool go to the items under it.
    setAcceptedMouseButtons(Qt::NoButton);
}

void GraphicsBlurLayer::setTarget(GraphicsItem *target)
{
    if (!target)
        return;
    m_target = target;
    setParentItem(target);
}

GraphicsItem *GraphicsBlurLayer::target() const
{
    return m_target;
}
