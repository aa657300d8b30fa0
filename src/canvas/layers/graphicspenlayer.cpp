#include "canvas/layers/graphicspenlayer.h"

GraphicsPenLayer::GraphicsPenLayer(QObject *parent)
    : GraphicsLayer(QStringLiteral("Pen layer"), parent)
{
    // Its tool's input reaches it through the scene's event filter; the clicks
    // of every other tool go to the items under it.
    setAcceptedMouseButtons(Qt::NoButton);
}

void GraphicsPenLayer::setCanvasSize(const QSize &size)
{
    // No canvas yet: a picture-sized one would cost every open its allocation.
    setRect(QRectF(QPointF(0, 0), QSizeF(size)));
}

void GraphicsPenLayer::clear()
{
    update();
}

bool GraphicsPenLayer::isEmpty() const
{
    return true;
}
