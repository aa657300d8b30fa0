#include "canvas/controls/controlcrop.h"

#include "document/graphicsitem.h"

ControlCrop::ControlCrop(int id, QObject *parent)
    : AbstractControl(id, parent)
{
    setVisible(false);
}

QRectF ControlCrop::cropRect() const
{
    return m_cropRect;
}

void ControlCrop::setCropRect(const QRectF &rect)
{
    m_cropRect = rect.normalized();
    if (auto *item = qobject_cast<GraphicsItem *>(target()))
        m_cropRect &= QRectF(QPointF(0, 0), item->size());
}

void ControlCrop::resetRect()
{
    if (auto *item = qobject_cast<GraphicsItem *>(target()))
        m_cropRect = QRectF(QPointF(0, 0), item->size());
}
