#include "document/items/graphicsiconitem.h"

GraphicsIconItem::GraphicsIconItem(GraphicsObject *object, QObject *parent)
    : GraphicsItem(object, parent)
{
    setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::StickerDrawing));
    setRect(QRectF(0, 0, 122, 122));
}
