/*
 * Draws an image on the scene by working out its rectangle in the painter's device coordinates and
 * drawing it there without a transform.
 */
#include "pages/gallery/viewer/graphicsimageitem.h"

#include <QPainter>

ViewImageWidget::PreviewWidget::GraphicsImageItem::GraphicsImageItem(const QImage &image)
    : m_image(image)
{
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
}

ViewImageWidget::PreviewWidget::GraphicsImageItem::~GraphicsImageItem() = default;

QRectF ViewImageWidget::PreviewWidget::GraphicsImageItem::boundingRect() const
{
    if (m_image.isNull())
        return QRectF();
    const qreal ratio = m_image.devicePixelRatio();
    return QRectF(0, 0, qRound(m_image.width() / ratio), qRound(m_image.height() / ratio));
}

void ViewImageWidget::PreviewWidget::GraphicsImageItem::paint(QPainter *painter,
                                                               const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_image.isNull())
        return;
    const QTransform device = painter->worldTransform();
    // The target below already holds offset and scale; left in place, the transform would apply
    // them twice.
    painter->resetTransform();
    // The horizontal scale serves both sides, so a 400 by 300 image at 0.5 takes 200 by 150; the
    // view must scale evenly.
    const QRect target(qRound(device.dx()), qRound(device.dy()), qRound(m_image.width() * device.m11()),
                       qRound(m_image.height() * device.m11()));
    painter->drawImage(target, m_image);
}
