/*
 * Draws a tinted, blurred copy of the widget's picture beneath the picture itself. Painting asks
 * the base class for a picture padded to the effect's bounds, derives a shadow image of equal size
 * from it, and places both at the same position. Offset, blur and padding shape the bounds as well
 * as the shadow, so their setters must announce new bounds, while the colour needs only a repaint.
 * Opacity, sliding and the snapshot of a running animation come from the base class.
 */
#include "uilib/effects/cshadoweffect.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QWidget>

#include "uilib/cache/cresourcecache.h"
#include "uilib/effects/shadowcache_p.h"
#include "uilib/paint/blurimage_p.h"

struct CShadowEffect::Private
{
    QPointF offset{8, 8};
    CMargins padding;
    QColor color{63, 63, 63, 180};
    double blurRadius = 1.0;
};

namespace {

// Gives the fewest digits that still read back as the same number, so two close radii do not end
// up under one cache key.
QString shortest(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

} // namespace

CShadowEffect::CShadowEffect(QWidget *widget)
    : COpacityEffect(widget), d(new Private)
{
    // The base class starts disabled and would switch off at full opacity, where a shadow is still
    // wanted; this call enables the effect for good.
    setAutoDisable(false);
}

CShadowEffect::~CShadowEffect() = default;

QPointF CShadowEffect::offset() const
{
    return d->offset;
}

void CShadowEffect::setOffset(QPointF offset)
{
    if (offset == d->offset)
        return;
    d->offset = offset;
    // Qt caches the bounds, so without this call a larger shadow would be clipped to the old area.
    updateBoundingRect();
    emit offsetChanged(offset);
}

double CShadowEffect::xOffset() const
{
    return d->offset.x();
}

double CShadowEffect::yOffset() const
{
    return d->offset.y();
}

void CShadowEffect::setXOffset(double x)
{
    // Both axis setters go through setOffset(), which keeps the equality check and the shared
    // change signal in one place.
    setOffset(QPointF(x, d->offset.y()));
}

void CShadowEffect::setYOffset(double y)
{
    setOffset(QPointF(d->offset.x(), y));
}

double CShadowEffect::blurRadius() const
{
    return d->blurRadius;
}

void CShadowEffect::setBlurRadius(double radius)
{
    if (qFuzzyCompare(radius, d->blurRadius))
        return;
    d->blurRadius = radius;
    updateBoundingRect();
    emit blurRadiusChanged(radius);
}

QColor CShadowEffect::color() const
{
    return d->color;
}

void CShadowEffect::setColor(QColor color)
{
    if (color == d->color)
        return;
    d->color = color;
    update();
    emit colorChanged(color);
}

CMargins CShadowEffect::padding() const
{
    return d->padding;
}

void CShadowEffect::setPadding(const CMargins &padding)
{
    if (padding == d->padding)
        return;
    d->padding = padding;
    updateBoundingRect();
    emit paddingChanged(padding);
}

// For a widget 100 wide each side is held to 48, so left and right together leave at least 4
// pixels to cast a shadow. Without a widget the padding is returned unlimited.
CMargins CShadowEffect::effectivePadding() const
{
    if (d->padding.isNull())
        return CMargins();
    QWidget *w = widget();
    if (!w)
        return d->padding;
    const int maxX = w->width() / 2 - 2;
    const int maxY = w->height() / 2 - 2;
    return CMargins(qMin(d->padding.left(), maxX), qMin(d->padding.top(), maxY), qMin(d->padding.right(), maxX),
                    qMin(d->padding.bottom(), maxY));
}

// Padding shrinks the shadow, the blur spreads it by twice the radius. With no padding, offset (8,
// 8) and radius 5, a 100 x 50 rectangle at the origin gives a shadow from (-2, -2) to (118, 68).
// Uniting with the input keeps the widget's own picture inside the bounds.
QRectF CShadowEffect::boundingRectFor(const QRectF &rect) const
{
    const double grow = 2 * d->blurRadius;
    QRectF r = rect.translated(d->offset).marginsRemoved(QMarginsF(effectivePadding()));
    r.adjust(-grow, -grow, grow, grow);
    return r.united(rect);
}

QImage CShadowEffect::shadowImage(const QPixmap &picture) const
{
    if (picture.isNull())
        return QImage();
    const double ratio = picture.devicePixelRatio();
    const double blur = d->blurRadius;

    CResourceCache *cache = nullptr;
    QString key;
    QWidget *w = widget();
    // An opaque widget fills its whole rectangle, so its outline follows from its size and the key
    // holds no pixel data. Other widgets get a newly computed shadow on every call.
    if (w && w->testAttribute(Qt::WA_OpaquePaintEvent))
        cache = sharedShadowCache();
    if (cache) {
        key = QStringLiteral("ShadowEffect-%1-%2-%3-%4-%5-%6")
                  .arg(picture.width())
                  .arg(picture.height())
                  .arg(shortest(ratio), shortest(blur), shortest(d->offset.x()), shortest(d->offset.y()));
        if (!d->padding.isNull())
            key += QStringLiteral("%1-%2-%3-%4")
                       .arg(d->padding.left())
                       .arg(d->padding.top())
                       .arg(d->padding.right())
                       .arg(d->padding.bottom());
        QPixmap cached;
        if (cache->find(key, &cached))
            return cached.toImage();
    }

    QImage a(picture.size(), QImage::Format_ARGB32_Premultiplied);
    a.setDevicePixelRatio(ratio);
    a.fill(Qt::transparent);
    {
        QPainter p(&a);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // Source mode copies pixels with their alpha instead of blending them with the empty
        // canvas.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        const CMargins pad = effectivePadding();
        if (pad.isNull()) {
            p.drawPixmap(d->offset, picture);
        } else {
            // The crop is in device pixels, the target in logical ones. With radius 5, ratio 2 and
            // left padding 10, the crop starts 20 + 20 = 40 device pixels in, and the target x is
            // 10 + 10 = 20 plus the offset. Both name the same spot, so only the offset moves the
            // shape.
            const int grow = qRound(2 * blur * ratio);
            const QRect source = picture.rect()
                                     .marginsRemoved(QMargins(qRound(pad.left() * ratio), qRound(pad.top() * ratio),
                                                              qRound(pad.right() * ratio),
                                                              qRound(pad.bottom() * ratio)))
                                     .marginsRemoved(QMargins(grow, grow, grow, grow));
            const QPointF at(pad.left() + 2 * blur + d->offset.x(), pad.top() + 2 * blur + d->offset.y());
            p.drawPixmap(QRectF(at, QSizeF(source.size()) / ratio), picture, QRectF(source));
        }
    }

    // Blurred in device pixels; the ratio goes back on afterwards.
    QImage b(a.size(), QImage::Format_ARGB32_Premultiplied);
    b.fill(0);
    {
        QPainter p(&b);
        QImage source = a;
        // At ratio 1 the painter and the blur count the same pixels. The radius is scaled instead:
        // 5 at ratio 2 becomes 20. The copy detaches here, so the other image keeps its ratio.
        source.setDevicePixelRatio(1.0);
        qt_blurImage(&p, source, 2 * blur * ratio, false, true);
    }
    b.setDevicePixelRatio(ratio);
    a = b;
    {
        QPainter p(&a);
        // Keeps the blurred alpha as a mask and replaces the colours. A colour alpha of 180 stays
        // 180 where the mask is solid and becomes about 90 where it is half covered.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // The painter works in logical units on this image, hence the division by the ratio.
        p.fillRect(QRectF(0, 0, a.width() / ratio, a.height() / ratio), d->color);
    }
    if (cache)
        cache->insert(key, QPixmap::fromImage(a));
    return a;
}

void CShadowEffect::draw(QPainter *painter)
{
    // Without blur and offset the shadow would lie hidden behind the picture, so the plain fade is
    // enough. The negated comparison also sends a NaN radius this way.
    if (!(d->blurRadius > 0) && d->offset == QPointF(0, 0)) {
        COpacityEffect::draw(painter);
        return;
    }
    QPoint offset;
    // The padding leaves room around the widget for the shadow; an unpadded picture would cut it
    // off at the widget's edge.
    const QPixmap pm = picture(&offset, PadToEffectiveBoundingRect);
    if (pm.isNull())
        return;
    const QImage shadow = shadowImage(pm);
    const QPointF position = QPointF(offset) + slideOffset();

    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->setWorldTransform(QTransform());
    if (qFuzzyCompare(opacity(), 1.0)) {
        if (!shadow.isNull())
            painter->drawImage(position, shadow);
        painter->drawPixmap(position, pm);
    } else {
        // Shadow and picture are merged at full strength and then faded as one. Drawn separately
        // at opacity 0.5, the shadow would show through the half-transparent widget.
        QPixmap layer(pm.size());
        layer.setDevicePixelRatio(pm.devicePixelRatio());
        layer.fill(Qt::transparent);
        {
            QPainter p(&layer);
            if (!shadow.isNull())
                p.drawImage(QPointF(0, 0), shadow);
            p.drawPixmap(QPointF(0, 0), pm);
        }
        painter->setOpacity(opacity());
        painter->drawPixmap(position, layer);
    }
    painter->restore();
}
