/*
 * Shows and renders a picture turned by an angle inside its target's rectangle. setAngle() is the
 * centre: a new target, a changed rectangle and a changed image all end there, and it derives the
 * enlarged image frame and the bounds from the stored image and angle. Painting and applyToImage()
 * both go through drawPicture(), so the result matches the preview. Without a GraphicsItem as
 * target, the angle cannot be set and nothing is drawn.
 */
#include "canvas/controls/rotatepreview.h"

#include "canvas/controls/dimcolor.h"
#include "document/graphicsitem.h"
#include "document/graphicsobject.h"
#include "tools/util.h"

#include <QPainter>
#include <QtMath>

#include <cmath>

namespace {

const QLatin1String KeyImage("Image");

QRectF centredOn(QRectF rect, const QPointF &centre)
{
    rect.moveCenter(centre);
    return rect;
}

} // namespace

class RotatePreview::Private
{
public:
    // Null when there is no target or it is not a GraphicsItem; callers have to check.
    GraphicsItem *item(const RotatePreview *q) const
    {
        return qobject_cast<GraphicsItem *>(q->target());
    }

    QImage image;
    QRectF imageFrame;
    QRectF boundsRect;
    double angle = 0;
};

RotatePreview::RotatePreview(int id, QObject *parent)
    : AbstractControl(id, parent)
    , d(new Private)
{
    setAcceptHoverEvents(true);
}

RotatePreview::~RotatePreview() = default;

void RotatePreview::setTarget(QObject *target)
{
    GraphicsItem *current = d->item(this);
    // The old item and its object are disconnected before the switch, or their later changes would
    // still alter this preview.
    if (current && current != target) {
        disconnect(current, nullptr, this, nullptr);
        if (current->object())
            disconnect(current->object(), nullptr, this, nullptr);
    }
    AbstractControl::setTarget(target);
    GraphicsItem *item = d->item(this);
    if (!item)
        return;
    d->boundsRect = item->rect();
    d->image = item->object() ? item->object()->valueAs<QImage>(KeyImage) : QImage();
    // The current angle is applied again because the frame depends on the new image and size.
    setAngle(d->angle);
    // Setting the same target twice skips the disconnect above, so the unique connection prevents
    // double calls.
    connect(item, &GraphicsItem::changedRect, this, &RotatePreview::onTargetRectChanged, Qt::UniqueConnection);
    if (item->object())
        connect(item->object(), &DocObject::valueChanged, this, &RotatePreview::onTargetValueChanged,
                Qt::UniqueConnection);
}

void RotatePreview::onTargetRectChanged()
{
    if (GraphicsItem *item = d->item(this))
        d->boundsRect = item->rect();
    setAngle(d->angle);
}

void RotatePreview::onTargetValueChanged(QLatin1String key, const QVariant &newValue, const QVariant &)
{
    if (key != KeyImage)
        return;
    prepareGeometryChange();
    d->image = qvariant_cast<QImage>(newValue);
    // The new image may have another size, so the frame is computed again.
    setAngle(d->angle);
}

void RotatePreview::setAngle(double degrees)
{
    GraphicsItem *item = d->item(this);
    if (!item)
        return;
    // Has to come before boundsRect changes, or the scene could leave stale areas behind.
    prepareGeometryChange();
    d->angle = degrees;
    // A 400 x 200 picture at 30 degrees needs about 446 x 373. The target's ratio of 2 then widens
    // the frame to about 746 x 373, and the picture drawn at that size and turned covers the
    // target's corners.
    QRectF frame(QPointF(0, 0), rotatedBounds(QSizeF(d->image.size()), degrees));
    // The frame takes the target's proportions, so that it covers the target.
    const QSizeF size = item->size();
    if (!size.isEmpty()) {
        const double ratio = size.width() / size.height();
        if (ratio > 1)
            frame.setWidth(ratio * frame.height());
        else
            frame.setHeight(frame.width() / ratio);
    }
    const QPointF centre = item->rect().center();
    d->imageFrame = centredOn(frame, centre);
    // These are the bounds of the enlarged frame after its turn, so they reach beyond the target.
    d->boundsRect = centredOn(QRectF(QPointF(0, 0), rotatedBounds(QSizeF(d->imageFrame.toRect().size()), degrees)),
                              centre);
    update();
}

double RotatePreview::angle() const
{
    return d->angle;
}

QTransform RotatePreview::imageTransform() const
{
    GraphicsItem *item = d->item(this);
    if (!item || !item->object())
        return QTransform();
    const QSize size = item->object()->valueAs<QSize>(QLatin1String("Resolution"));
    QTransform transform;
    // Read from the bottom up: the centre moves to the origin, the turn is applied, and the centre
    // moves back.
    transform.translate(size.width() / 2.0, size.height() / 2.0);
    transform.rotate(d->angle);
    transform.translate(-size.width() / 2.0, -size.height() / 2.0);
    return transform;
}

QSizeF RotatePreview::rotatedBounds(const QSizeF &size, double degrees)
{
    double t = qDegreesToRadians(degrees);
    // Brings the angle into the first quadrant, where sine and cosine are not negative and the
    // sums below are true lengths. 120 degrees becomes 60, -30 becomes 210 and then 30, and 200
    // becomes 20.
    if (int(std::floor(t / M_PI_2)) % 2 != 0)
        t = M_PI - t;
    t = std::fmod(std::fmod(t, M_PI) + M_PI, M_PI);
    const double w = size.width();
    const double h = size.height();
    return QSizeF(std::sin(t) * h + w * std::cos(t), w * std::sin(t) + h * std::cos(t));
}

void RotatePreview::drawPicture(QPainter *painter) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Combining keeps the caller's transform, which is the view's zoom when painting and the shift
    // to the target's corner in applyToImage().
    painter->setWorldTransform(imageTransform(), true);
    Util::drawImage(painter, d->imageFrame, d->image);
    painter->restore();
}

QImage RotatePreview::applyToImage() const
{
    GraphicsItem *item = d->item(this);
    if (!item)
        return QImage();
    // Full turns return the stored image itself and so avoid resampling.
    if (std::fmod(d->angle, 360) == 0)
        return d->image;
    QImage result(item->size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // An empty target size gives a null image, which cannot be painted on.
    if (result.isNull())
        return result;
    // A new QImage has undefined contents, so it is cleared before painting.
    result.fill(Qt::transparent);
    // Exactly what the preview paints inside the target.
    QPainter painter(&result);
    // Puts the target's top-left corner on pixel (0, 0).
    painter.translate(-item->rect().topLeft());
    drawPicture(&painter);
    return result;
}

QRectF RotatePreview::boundingRect() const
{
    // The margin of 1 leaves room for antialiased edges.
    return d->item(this) ? d->boundsRect.adjusted(-1, -1, 1, 1) : QRectF();
}

void RotatePreview::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    GraphicsItem *item = d->item(this);
    if (!item)
        return;
    const QTransform transform = imageTransform();
    const QRectF &frame = d->imageFrame;
    QPainterPath path;
    path.addRect(QRectF(QPointF(0, 0), item->size()));
    // The corners are mapped by hand because drawPicture() restores the painter, so the path is
    // filled without the turn.
    path.addPolygon(QPolygonF({transform.map(frame.topLeft()), transform.map(frame.topRight()),
                               transform.map(frame.bottomRight()), transform.map(frame.bottomLeft()),
                               transform.map(frame.topLeft())}));
    path.closeSubpath();
    path.setFillRule(Qt::OddEvenFill);

    drawPicture(painter);
    // Odd-even: the turned picture outside the frame, and the frame outside
    // the turned picture.
    painter->setPen(Qt::NoPen);
    painter->fillPath(path, dimColor());
}
