#include "document/items/graphicsiconitem.h"

#include "canvas/effects/shadowobject.h"
#include "document/graphicsobject.h"
#include "document/items/itemclone.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QSvgRenderer>

namespace {
// The longest side of the rendered picture: a sticker shown huge at a high
// zoom is rendered no larger than this and scaled up.
constexpr double LargestSide = 4096;
} // namespace

class GraphicsIconItem::Private
{
public:
    QString sourcePath;
    QSvgRenderer renderer;
    ShadowObject *shadow = nullptr;
};

GraphicsIconItem::GraphicsIconItem(GraphicsObject *object, QObject *parent)
    : GraphicsItem(object, parent)
    , d(new Private)
{
    if (!object)
        return;
    setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::StickerDrawing));
    d->shadow = new ShadowObject(this);
    d->sourcePath = object->value(QLatin1String("SourcePath")).toString();
    d->renderer.load(d->sourcePath);
    setRect(QRectF(0, 0, 122, 122));
    // A sticker made with a shadow (from the panel's values, or as a copy) shows it at once.
    if (object->contains(QLatin1String("Shadow")))
        d->shadow->setData(Shadow::fromVariant(object->value(QLatin1String("Shadow"))));
}

GraphicsIconItem::~GraphicsIconItem() = default;

QString GraphicsIconItem::sourcePath() const
{
    return d->sourcePath;
}

ShadowObject *GraphicsIconItem::shadow() const
{
    return d->shadow;
}

GraphicsItem *GraphicsIconItem::clone() const
{
    return cloneItem<GraphicsIconItem>(*this);
}

void GraphicsIconItem::propertyChanged(QLatin1String key, const QVariant &newValue, const QVariant &oldValue)
{
    if (key == QLatin1String("Shadow") && d->shadow)
        d->shadow->setData(Shadow::fromVariant(newValue));
    GraphicsItem::propertyChanged(key, newValue, oldValue);
}

void GraphicsIconItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!d->renderer.isValid())
        return;
    setZValue(object()->zIndex());
    const QSizeF itemSize = size();
    if (itemSize.isEmpty())
        return;
    // Rendered at the resolution of the device, so a zoomed-in sticker is sharp too.
    double scale = QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform());
    scale = std::min(scale, LargestSide / std::max(itemSize.width(), itemSize.height()));
    const QSize pixels = (itemSize * scale).toSize();
    if (pixels.isEmpty())
        return;
    QPixmap picture(pixels);
    picture.fill(Qt::transparent);
    {
        QPainter svg(&picture);
        svg.setRenderHint(QPainter::Antialiasing, true);
        svg.scale(pixels.width() / itemSize.width(), pixels.height() / itemSize.height());
        d->renderer.render(&svg, boundingRect());
    }
    painter->save();
    painter->setOpacity(object()->opacity());
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawPixmap(QRectF(QPointF(0, 0), itemSize), picture, QRectF(picture.rect()));
    painter->restore();
}
