#pragma once

#include <QGraphicsItem>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

// The item's own painting at the given scale onto a transparent picture, its
// origin at offset (in picture pixels).
inline QImage paintItem(QGraphicsItem *item, const QSize &size, const QPointF &offset = QPointF(),
                        double scale = 1.0)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(offset);
    painter.scale(scale, scale);
    QStyleOptionGraphicsItem option;
    option.exposedRect = item->boundingRect();
    item->paint(&painter, &option, nullptr);
    return image;
}

inline int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}
