/*
 * Builds a shadow from the item's rendered pixels and paints the item over it. A new record goes
 * through apply() into the base effect, and draw() then takes offset and blur from the record but
 * the colour from the base.
 */
#include "canvas/effects/shadowobject.h"

#include "uilib/paint/blurimage_p.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

class ShadowObject::Private
{
public:
    QGraphicsItem *target = nullptr;
    Shadow::Data data;
};

ShadowObject::ShadowObject(QGraphicsItem *target)
    : QGraphicsDropShadowEffect(nullptr)
    , d(new Private)
{
    d->target = target;
    target->setGraphicsEffect(this);
    apply();
}

ShadowObject::~ShadowObject() = default;

QGraphicsItem *ShadowObject::target() const
{
    return d->target;
}

Shadow::Data ShadowObject::data() const
{
    return d->data;
}

void ShadowObject::setData(const Shadow::Data &data)
{
    d->data = data;
    apply();
}

// The base derives the effect's bounding rectangle from offset and blur, so it needs them although
// draw() reads the record.
void ShadowObject::apply()
{
    setEnabled(d->data.enabled);
    QColor shadow(Qt::black);
    shadow.setAlphaF(qBound(0.0, d->data.opacity, 1.0));
    setColor(shadow);
    setOffset(d->data.xOffset, d->data.yOffset);
    setBlurRadius(d->data.blurRadius);
    update();
}

void ShadowObject::draw(QPainter *painter)
{
    if (d->data.blurRadius <= 0 && d->data.xOffset == 0 && d->data.yOffset == 0) {
        QGraphicsDropShadowEffect::draw(painter);
        return;
    }
    QPoint deviceOffset;
    // The padding leaves room for the shifted, blurred copy, which would otherwise be cut off at
    // the item's edge.
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &deviceOffset, PadToEffectiveBoundingRect);
    if (source.isNull())
        return;

    QImage moved(source.size(), QImage::Format_ARGB32_Premultiplied);
    moved.setDevicePixelRatio(source.devicePixelRatio());
    moved.fill(Qt::transparent);
    {
        QPainter p(&moved);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawPixmap(QPointF(d->data.xOffset, d->data.yOffset), source);
    }
    QImage shadow(source.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(source.devicePixelRatio());
    shadow.fill(Qt::transparent);
    {
        QPainter p(&shadow);
        // Only the alpha is blurred, as the colours are replaced below.
        qt_blurImage(&p, moved, d->data.blurRadius, false, true);
        // Beginning again drops any painter state the blur left behind.
        p.end();
        p.begin(&shadow);
        // Keeps the blurred shape and multiplies the alphas: opacity 0.5 over a blurred alpha of
        // 0.5 gives 0.25.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(shadow.rect(), color());
    }

    // The offset is in device pixels, so the shadow is drawn without the world transform, which
    // the item's own painting needs back.
    const QTransform world = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    painter->drawImage(deviceOffset, shadow);
    painter->setWorldTransform(world);

    // The item itself over its shadow, in its own coordinates.
    QStyleOptionGraphicsItem option;
    option.exposedRect = d->target->boundingRect();
    d->target->paint(painter, &option, nullptr);
    for (QGraphicsItem *child : d->target->childItems()) {
        painter->save();
        // Combined with the current transform, so the child lands at its place within the target.
        painter->setTransform(child->itemTransform(d->target), true);
        child->paint(painter, &option, nullptr);
        painter->restore();
    }
}
