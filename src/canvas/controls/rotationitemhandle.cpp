/*
 * An invisible square that reports left-button drags while it is active and passes other presses
 * and moves to the base class. setIndex() chooses the square and the cursor, setActive() applies
 * that cursor, and setAngle() turns both. The press position is stored before pressEvent goes out,
 * so its receiver can already read it.
 */
#include "canvas/controls/rotationitemhandle.h"

#include "app/theme/style.h"

#include <QGraphicsSceneMouseEvent>
#include <QPen>

namespace {

constexpr double kSide = 30;

struct HandleLook
{
    QRectF square;
    int cursorId;
};

// Each square touches the item's origin with one corner and extends away from it, so a handle
// placed on a frame's corner lies outside the frame.
const HandleLook kLooks[4] = {
    {QRectF(-kSide, -kSide, kSide, kSide), 7},
    {QRectF(0, -kSide, kSide, kSide), 8},
    {QRectF(-kSide, 0, kSide, kSide), 9},
    {QRectF(0, 0, kSide, kSide), 10},
};

} // namespace

class RotationItemHandle::Private
{
public:
    QCursor cursor;
    int index = -1;
    QPixmap cursorPicture;
    QPointF pressPosition;
    bool active = false;
};

RotationItemHandle::RotationItemHandle(QGraphicsItem *parentItem, QObject *parent)
    : QObject(parent)
    , QGraphicsRectItem(parentItem)
    , d(new Private)
{
    setFlag(ItemIgnoresTransformations);
    setAcceptHoverEvents(true);
    // Nothing is painted, but the rectangle still receives the mouse.
    setBrush(Qt::NoBrush);
    setPen(Qt::NoPen);
}

RotationItemHandle::~RotationItemHandle() = default;

void RotationItemHandle::setIndex(int index)
{
    d->index = index;
    // Any other index keeps the previous square and cursor.
    if (index >= 0 && index < 4) {
        setRect(kLooks[index].square);
        d->cursor = Style::cursor(kLooks[index].cursorId);
    }
    d->cursorPicture = d->cursor.pixmap();
}

int RotationItemHandle::index() const
{
    return d->index;
}

void RotationItemHandle::setActive(bool active)
{
    d->active = active;
    if (active)
        setCursor(d->cursor);
    else
        unsetCursor();
}

bool RotationItemHandle::isActive() const
{
    return d->active;
}

void RotationItemHandle::setAngle(double degrees)
{
    // The item ignores its parent's rotation, so it needs the angle itself. This happens for
    // inactive handles too; only the cursor is skipped.
    setRotation(degrees);
    if (d->cursorPicture.isNull() || !d->active)
        return;
    // The source is the unturned picture, so the angle is absolute and successive calls do not add
    // up.
    const QPixmap turned = d->cursorPicture.transformed(QTransform().rotate(degrees), Qt::SmoothTransformation);
    d->cursor = QCursor(turned, turned.width() / 2, turned.height() / 2);
    setCursor(d->cursor);
}

QCursor RotationItemHandle::handleCursor() const
{
    return d->cursor;
}

QPointF RotationItemHandle::pressPosition() const
{
    return d->pressPosition;
}

void RotationItemHandle::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || !d->active) {
        QGraphicsRectItem::mousePressEvent(event);
        return;
    }
    // A second press at the same point emits no change, but it is still reported as a press.
    if (event->scenePos() != d->pressPosition) {
        d->pressPosition = event->scenePos();
        emit previousPositionChanged();
    }
    emit pressEvent();
    // An accepted press makes the handle the mouse grabber, which brings it the moves outside its
    // square.
    event->accept();
}

void RotationItemHandle::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && d->active)
        emit moveEvent(this, event->modifiers(), event->scenePos());
    else
        QGraphicsRectItem::mouseMoveEvent(event);
}

void RotationItemHandle::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    emit releaseEvent();
    QGraphicsRectItem::mouseReleaseEvent(event);
}
