/*
 * Converts four object properties into cached drawing values and fills a stored path with them.
 * The constructor sends the values the object already holds through propertyChanged, the route
 * later changes take too, so both are converted alike. A subclass's paint must call setPath before
 * this paint, which draws nothing while the path is empty.
 */
#include "document/items/graphicspainterpathitem.h"

#include "document/graphicsobject.h"

#include <QPainter>
#include <QPainterPathStroker>

class GraphicsPainterPathItem::Private
{
public:
    double outlineSize = 0;
    QColor fillColor;
    QColor outlineColor;
    double opacity = 1.0;
    QPainterPath path;
};

namespace {

// Qt paints an invalid colour as opaque black; an unreadable colour is meant
// to be no colour at all.
QColor withOpacity(const QColor &color, double opacity)
{
    if (!color.isValid())
        return QColor(Qt::transparent);
    QColor result = color;
    // The colour's own alpha counts too: alpha 0.5 at opacity 0.5 gives 0.25.
    result.setAlphaF(color.alphaF() * opacity);
    return result;
}

} // namespace

GraphicsPainterPathItem::GraphicsPainterPathItem(GraphicsObject *object, QObject *parent)
    : GraphicsItem(object, parent)
    , d(new Private)
{
    // Absent keys are skipped so that the defaults in Private stand: an invalid variant would read
    // as 0 and make the shape fully transparent. Overrides in subclasses are not reached during
    // construction, so a subclass reads its further properties in its own constructor.
    for (const char *key : {"Opacity", "FillColor", "OutlineColor", "OutlineSize"}) {
        const QLatin1String name(key);
        if (object->contains(name))
            GraphicsPainterPathItem::propertyChanged(name, object->value(name), QVariant());
    }
}

GraphicsPainterPathItem::~GraphicsPainterPathItem() = default;

double GraphicsPainterPathItem::outlineSize() const
{
    return d->outlineSize;
}

QColor GraphicsPainterPathItem::fillColor() const
{
    return d->fillColor;
}

QColor GraphicsPainterPathItem::outlineColor() const
{
    return d->outlineColor;
}

double GraphicsPainterPathItem::opacity() const
{
    return d->opacity;
}

QPainterPath GraphicsPainterPathItem::path() const
{
    return d->path;
}

void GraphicsPainterPathItem::setPath(const QPainterPath &path)
{
    d->path = path;
}

QRectF GraphicsPainterPathItem::localRect() const
{
    return QRectF(QPointF(0, 0), size());
}

void GraphicsPainterPathItem::propertyChanged(QLatin1String key, const QVariant &newValue, const QVariant &oldValue)
{
    if (key == QLatin1String("Opacity"))
        d->opacity = newValue.toInt() / 100.0;
    else if (key == QLatin1String("FillColor"))
        d->fillColor = propertyValue<QColor>(newValue);
    else if (key == QLatin1String("OutlineColor"))
        d->outlineColor = propertyValue<QColor>(newValue);
    else if (key == QLatin1String("OutlineSize"))
        d->outlineSize = newValue.toInt();
    GraphicsItem::propertyChanged(key, newValue, oldValue);
}

void GraphicsPainterPathItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (d->path.isEmpty())
        return;
    setZValue(object()->zIndex());
    const QColor fill = withOpacity(d->fillColor, d->opacity);
    const QColor outline = withOpacity(d->outlineColor, d->opacity);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->fillPath(d->path, fill);
    // With equal colours the outline is left out: laid over a translucent fill it would show as a
    // denser band.
    if (d->outlineSize != 0 && fill != outline) {
        QPainterPathStroker stroker;
        // The stroke is centred on the path, so a size of 10 leaves 5 visible inside the shape.
        stroker.setWidth(d->outlineSize);
        stroker.setCapStyle(Qt::FlatCap);
        stroker.setJoinStyle(Qt::MiterJoin);
        // Only the inner half of the stroke: the outline never leaves the shape.
        painter->fillPath(stroker.createStroke(d->path).intersected(d->path), outline);
    }
    painter->restore();
}
