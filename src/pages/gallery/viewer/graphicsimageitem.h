#pragma once

#include "pages/gallery/viewer/previewwidget.h"

#include <QGraphicsItem>
#include <QImage>

// The picture on the viewer's scene, painted straight into device pixels so
// that it is scaled once per paint.
class ViewImageWidget::PreviewWidget::GraphicsImageItem : public QGraphicsItem
{
public:
    explicit GraphicsImageItem(const QImage &image);
    ~GraphicsImageItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QImage m_image;
};
