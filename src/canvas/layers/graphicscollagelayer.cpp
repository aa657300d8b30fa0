#include "canvas/layers/graphicscollagelayer.h"

GraphicsCollageLayer::GraphicsCollageLayer(QGraphicsItem *parent)
    : GraphicsLayer(QStringLiteral("Collage layer"))
{
    setParentItem(parent);
}

Collage::Setting GraphicsCollageLayer::setting() const
{
    return m_setting;
}

void GraphicsCollageLayer::setSetting(const Collage::Setting &setting)
{
    m_setting = setting;
    setRect(QRectF(QPointF(0, 0), QSizeF(setting.canvasSize)));
    emit settingChanged(m_setting);
}

QPixmap GraphicsCollageLayer::rootPixmap() const
{
    return m_rootPixmap;
}

void GraphicsCollageLayer::setRootPixmap(const QPixmap &pixmap)
{
    m_rootPixmap = pixmap;
}
