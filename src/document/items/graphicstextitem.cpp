#include "document/items/graphicstextitem.h"

GraphicsTextItem::GraphicsTextItem(GraphicsObject *object, QObject *parent)
    : GraphicsItem(object, parent)
{
    setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::TextDrawing));
}

QString GraphicsTextItem::text() const
{
    return QString();
}

bool GraphicsTextItem::isEditing() const
{
    return false;
}
