#include "canvas/layers/graphicslayer.h"

#include "document/graphicsobject.h"

GraphicsLayer::GraphicsLayer(const QString &name, QObject *parent)
    : GraphicsItem(new GraphicsObject(GraphicsObject::Layer, name), parent)
{
    setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::NonDrawing));
}
