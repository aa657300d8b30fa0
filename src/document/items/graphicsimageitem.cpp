#include "document/items/graphicsimageitem.h"

#include "document/graphicsobject.h"

#include <QImage>

GraphicsImageItem::GraphicsImageItem(GraphicsObject *object, QObject *parent)
    : GraphicsItem(object, parent)
{
    setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::ImageDrawing));
    const QImage image = object->valueAs<QImage>(QLatin1String("Image"));
    if (!image.isNull())
        setRect(QRectF(QPointF(0, 0), QSizeF(image.size())));
    QPen none(Qt::NoPen);
    none.setWidth(0);
    setPen(none);
}
