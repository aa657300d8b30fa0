/*
 * Keeps a bounded vertex count beside the base's colours and rebuilds the path from it at every
 * paint, so a resize needs no extra handling. The count is read once in the constructor and then
 * follows propertyChanged.
 */
#include "document/items/graphicspolygonitem.h"

#include "document/graphicsobject.h"
#include "document/items/itemclone.h"
#include "tools/util.h"

namespace {
constexpr int MinimumCount = 3;
constexpr int MaximumCount = 25;
} // namespace

class GraphicsPolygonItem::Private
{
public:
    int count = MinimumCount;
};

GraphicsPolygonItem::GraphicsPolygonItem(GraphicsObject *object, QObject *parent)
    : GraphicsPolygonItem(object, Enums::PolygonDrawing, parent)
{
}

// The type is a parameter so that a subclass's object is never marked as a polygon first. "Count"
// is read here because the base constructor cannot reach this class's propertyChanged.
GraphicsPolygonItem::GraphicsPolygonItem(GraphicsObject *object, Enums::DrawingType type, QObject *parent)
    : GraphicsPainterPathItem(object, parent)
    , d(new Private)
{
    setValue(QLatin1String("DrawingType"), QVariant::fromValue(type));
    const QVariant count = object->value(QLatin1String("Count"));
    if (count.isValid())
        d->count = boundedCount(count);
}

GraphicsPolygonItem::~GraphicsPolygonItem() = default;

int GraphicsPolygonItem::boundedCount(const QVariant &value)
{
    bool ok = false;
    const int count = value.toInt(&ok);
    // 2 becomes 3, 40 becomes 25, and a text that is no number gives 3.
    return ok ? qBound(MinimumCount, count, MaximumCount) : MinimumCount;
}

int GraphicsPolygonItem::count() const
{
    return d->count;
}

GraphicsItem *GraphicsPolygonItem::clone() const
{
    return cloneItem<GraphicsPolygonItem>(*this);
}

void GraphicsPolygonItem::propertyChanged(QLatin1String key, const QVariant &newValue, const QVariant &oldValue)
{
    if (key == QLatin1String("Count"))
        d->count = boundedCount(newValue);
    GraphicsPainterPathItem::propertyChanged(key, newValue, oldValue);
}

void GraphicsPolygonItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    setPath(Util::polygonPath(d->count, localRect(), 1.0));
    GraphicsPainterPathItem::paint(painter, option, widget);
}
