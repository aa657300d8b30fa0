/*
 * Paints a collage cell's picture through the cell outline and lets the mouse pan, zoom or carry
 * it away. A press stores the position and grab offset; moves inside the outline pan from these,
 * and a move outside it starts a drag instead. Position changes pass through itemChange(), which
 * holds them to where the picture still covers the outline's box. While a drag runs, its payload
 * is remembered process-wide, so that isOwnDrag() can recognise it on a drop.
 */
#include "canvas/collage/pixmapshape.h"

#include "app/mimepayloads.h"
#include "app/theme/style.h"
#include "canvas/collage/clipshape.h"
#include "canvas/collage/collageitem.h"
#include "tools/scaledimagecache.h"

#include <QCursor>
#include <QDrag>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace {

constexpr double kMaxScale = 10;
constexpr double kScaleStep = 0.1;
constexpr int kDragPictureSide = 100;

// The payload of the cell drag now running; drops of any other collage
// payload (another program's, say) are not cell moves.
QPointer<QMimeData> g_runningDrag;
PixmapShape::DragRunner g_dragRunner;

} // namespace

class PixmapShape::Private
{
public:
    double minScale = 1.0;
    QPainterPath clipPath;
    CollageItem *owner = nullptr;
    ClipShape *clip = nullptr;
    bool pressed = false;
    QPointF iconCenter;
    QPointF pressPos;
    QPointF pressOffset;
    Util::ScaledImageCache cache;
};

PixmapShape::PixmapShape(CollageItem *owner, ClipShape *parent)
    : QGraphicsPixmapItem(parent)
    , d(new Private)
{
    d->owner = owner;
    d->clip = parent;
    // With no flag for position changes set, setPos() would not call itemChange() and the picture
    // could be moved without the clamp.
    setFlag(ItemSendsScenePositionChanges);
    if (parent)
        parent->setPicture(this);
}

PixmapShape::~PixmapShape() = default;

double PixmapShape::minScale() const
{
    return d->minScale;
}

void PixmapShape::setMinScale(double scale)
{
    d->minScale = scale;
}

void PixmapShape::setClipPath(const QPainterPath &path)
{
    prepareGeometryChange();
    d->clipPath = path;
    if (d->clip)
        d->clip->setPath(path);
}

QPainterPath PixmapShape::clipPath() const
{
    return d->clipPath;
}

QPointF PixmapShape::iconCenter() const
{
    return d->iconCenter;
}

void PixmapShape::setIconCenter(const QPointF &point)
{
    d->iconCenter = point;
}

QDrag *PixmapShape::createDrag()
{
    CollageItemDragData data;
    data.index = d->owner->index();
    data.name = d->owner->imageName();
    data.path = d->owner->imagePath();
    data.pixmap = pixmap();

    auto *drag = new QDrag(this);
    drag->setMimeData(encodeCollageItemMime(data));
    // The shorter side becomes 100: a 400 x 200 picture is dragged as 200 x 100.
    drag->setPixmap(pixmap().scaled(kDragPictureSide, kDragPictureSide, Qt::KeepAspectRatioByExpanding,
                                    Qt::SmoothTransformation));
    drag->setDragCursor(Style::cursor(1).pixmap(), Qt::MoveAction);
    return drag;
}

bool PixmapShape::isOwnDrag(const QMimeData *mime)
{
    // Outside a drag g_runningDrag is null, so without the first test a null payload would count
    // as a match.
    return mime && mime == g_runningDrag.data();
}

void PixmapShape::setDragRunner(DragRunner runner)
{
    g_dragRunner = std::move(runner);
}

void PixmapShape::startDrag()
{
    QDrag *drag = createDrag();
    // Set before the drag runs, because drops arrive inside exec()'s nested event loop and are
    // compared with it there.
    g_runningDrag = drag->mimeData();
    if (g_dragRunner) {
        g_dragRunner(drag);
        drag->deleteLater();
    } else {
        // Qt deletes the drag once it is over.
        drag->exec(Qt::MoveAction, Qt::MoveAction);
    }
    g_runningDrag = nullptr;
}

QPainterPath PixmapShape::shape() const
{
    return d->clipPath;
}

void PixmapShape::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The outline is in the cell's coordinates, while the painter works in the picture's, which
    // are shifted and scaled.
    painter->setClipPath(mapFromParent(d->clipPath), Qt::ReplaceClip);
    const double ratio = picture.devicePixelRatio();
    d->cache.draw(painter, QRectF(0, 0, picture.width() / ratio, picture.height() / ratio), picture.toImage());
    painter->restore();
}

void PixmapShape::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    d->pressed = true;
    d->pressPos = pos();
    // Scene minus parent coordinates: the cell's position is part of the offset and cancels out
    // when mouseMoveEvent() subtracts it.
    d->pressOffset = event->scenePos() - pos();
    event->accept();
}

void PixmapShape::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!d->pressed) {
        QGraphicsPixmapItem::mouseMoveEvent(event);
        return;
    }
    event->accept();
    // The cell's own rotation is left out of this test.
    if (d->clipPath.translated(d->owner->pos()).contains(event->scenePos())) {
        setPos(event->scenePos() - d->pressOffset);
        return;
    }
    // The pan is undone first, so a drag leaves this cell's picture where it was at the press.
    setPos(d->pressPos);
    startDrag();
}

void PixmapShape::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    double next = scale() + (event->delta() > 0 ? kScaleStep : -kScaleStep);
    // The cover scale wins over the upper bound: the cell stays covered.
    next = std::max(d->minScale, std::min(kMaxScale, next));
    // The same picture point is mapped before and after scaling and the picture shifted by the
    // difference, so the point under the pointer stays put unless the clamp intervenes. From scale
    // 1 to 1.1 a point at x 100 lands on 110, and the picture goes 10 left.
    const QPointF before = mapToParent(event->pos());
    setScale(next);
    const QPointF after = mapToParent(event->pos());
    const QPointF moved = pos() + before - after;
    if (moved != pos())
        setPos(moved);
    event->accept();
}

QVariant PixmapShape::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionChange && !d->clipPath.isEmpty()) {
        const QRectF cell = d->clipPath.boundingRect();
        const double s = scale();
        const QPixmap picture = pixmap();
        const double width = qRound(picture.width() * s);
        const double height = qRound(picture.height() * s);
        const QPointF p = value.toPointF();
        // For a cell from 0 to 100 and a picture 150 wide, x is held between -50 and 0: 20 becomes
        // 0 and -80 becomes -50.
        const QPointF clamped(std::max(cell.right() - width, std::min(cell.left(), p.x())),
                              std::max(cell.bottom() - height, std::min(cell.top(), p.y())));
        return QGraphicsPixmapItem::itemChange(change, clamped);
    }
    return QGraphicsPixmapItem::itemChange(change, value);
}
