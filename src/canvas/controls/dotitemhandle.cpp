/*
 * Turns raw mouse and key events on a dot into press, move and release signals; the dot never
 * moves itself, so the receiver has to reposition it. A left press opens the drag and the left
 * button's release closes it, and in between the last pointer position is kept so that a modifier
 * key can be reported without a mouse move. The scene position is stored before the press and
 * release signals go out, so their receivers can read it. The index selects the cursor, which is
 * turned separately because the item ignores inherited transformations.
 */
#include "canvas/controls/dotitemhandle.h"

#include "app/theme/style.h"

#include <QBrush>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QtMath>

namespace {

// Style::cursor ids of the dots by index.
int cursorId(int index)
{
    // Opposite dots share a cursor, since they resize along the same line: corners 4 and 6 lie on
    // one diagonal, 5 and 7 on the other.
    switch (index) {
    case 0:
    case 1: return 4;
    case 2:
    case 3: return 3;
    case 4:
    case 6: return 6;
    case 5:
    case 7: return 5;
    case 8: return 2;
    default: return -1;
    }
}

constexpr double kReleasedModifierDeadZone = 5.0;

} // namespace

class DotItemHandle::Private
{
public:
    QCursor cursor;
    int index = -1;
    QPointF previousPosition;
    QPointF lastPosition;
    double deadZone = 0;
    // The pointer in dot coordinates while a modifier is held; (0, 0) for none.
    QPointF lockPoint;
    bool pressed = false;
    bool modifierLock = false;
    QPixmap cursorPicture;
    bool cursorEnabled = false;
};

DotItemHandle::DotItemHandle(QGraphicsItem *parentItem, QObject *parent)
    : QObject(parent)
    , QGraphicsEllipseItem(QRectF(-6.5, -6.5, 13, 13), parentItem)
    , d(new Private)
{
    setBrush(Qt::white);
    setPen(Qt::NoPen);
    setOpacity(1);
    // Without focus the dot would get no key events during a drag.
    setFlags(ItemIsFocusable | ItemIgnoresTransformations);
    setAcceptHoverEvents(true);
    auto *shadow = new QGraphicsDropShadowEffect;
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 0);
    // The item takes ownership of the effect.
    setGraphicsEffect(shadow);
}

DotItemHandle::~DotItemHandle() = default;

void DotItemHandle::setIndex(int index)
{
    d->index = index;
    d->cursor = Style::cursor(cursorId(index));
    // The unturned picture is kept as the source for every later turn. The new cursor is not
    // applied here; setCursorEnabled() does that.
    d->cursorPicture = d->cursor.pixmap();
}

int DotItemHandle::index() const
{
    return d->index;
}

QPointF DotItemHandle::previousPosition() const
{
    return d->previousPosition;
}

void DotItemHandle::setCursorEnabled(bool enabled)
{
    d->cursorEnabled = enabled;
    if (enabled)
        setCursor(d->cursor);
    else
        unsetCursor();
}

bool DotItemHandle::isCursorEnabled() const
{
    return d->cursorEnabled;
}

QCursor DotItemHandle::dotCursor() const
{
    return d->cursor;
}

void DotItemHandle::setAngle(double degrees)
{
    // Cursors without a pixmap, such as the standard shapes, cannot be turned.
    if (d->cursorPicture.isNull() || !d->cursorEnabled)
        return;
    // Turning starts from the stored picture and not from the current cursor, so repeated calls do
    // not add up angles or blur. The hot spot goes to the middle because the turned pixmap may
    // have another size.
    const QPixmap turned = d->cursorPicture.transformed(QTransform().rotate(degrees), Qt::SmoothTransformation);
    d->cursor = QCursor(turned, turned.width() / 2, turned.height() / 2);
    setCursor(d->cursor);
}

void DotItemHandle::setFilled(bool filled)
{
    setBrush(filled ? QBrush(Qt::white) : QBrush(Qt::transparent));
}

void DotItemHandle::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    painter->setRenderHint(QPainter::Antialiasing);
    QGraphicsEllipseItem::paint(painter, option, widget);
}

void DotItemHandle::takePreviousPosition()
{
    const QPointF position = scenePos();
    if (position == d->previousPosition)
        return;
    d->previousPosition = position;
    emit previousPositionChanged();
}

void DotItemHandle::keyPressEvent(QKeyEvent *event)
{
    // A new key press ends any waiting distance left by an earlier release.
    d->deadZone = 0;
    if (d->pressed && (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
        d->modifierLock = true;
        emit moveEvent(this, event->modifiers(), d->lastPosition);
    }
    QGraphicsEllipseItem::keyPressEvent(event);
}

void DotItemHandle::keyReleaseEvent(QKeyEvent *event)
{
    // With both Shift and Ctrl held, letting go of one keeps the lock; it ends when neither is
    // left.
    if (d->pressed && d->modifierLock && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
        d->modifierLock = false;
        d->deadZone = kReleasedModifierDeadZone;
    }
    QGraphicsEllipseItem::keyReleaseEvent(event);
}

void DotItemHandle::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // A press while another button is held does not start a drag.
    if (event->buttons() != Qt::LeftButton) {
        QGraphicsEllipseItem::mousePressEvent(event);
        return;
    }
    d->pressed = true;
    d->lastPosition = event->scenePos();
    if (d->cursorEnabled && d->index == 8)
        setCursor(Style::cursor(1));
    takePreviousPosition();
    emit pressEvent();
    // Accepting keeps the dot as the mouse grabber, so the following moves and the release arrive
    // here.
    event->accept();
}

void DotItemHandle::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (d->modifierLock)
        d->lockPoint = event->pos();
    if (!d->pressed) {
        QGraphicsEllipseItem::mouseMoveEvent(event);
        return;
    }
    // With the lock point at (10, 4), a move to (16, 6) is swallowed because y changed by only 2,
    // while (16, 10) differs by 6 both ways and passes. Clearing the point then lets later moves
    // through unchecked.
    if (!d->modifierLock && !d->lockPoint.isNull()) {
        const QPointF p = event->pos();
        if (qAbs(p.x() - d->lockPoint.x()) < d->deadZone || qAbs(p.y() - d->lockPoint.y()) < d->deadZone) {
            QGraphicsEllipseItem::mouseMoveEvent(event);
            return;
        }
        d->lockPoint = QPointF();
    }
    d->lastPosition = event->scenePos();
    emit moveEvent(this, event->modifiers(), event->scenePos());
}

void DotItemHandle::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // If the left button is still down, another button was released and the drag goes on.
    if (!d->pressed || event->buttons() == Qt::LeftButton) {
        QGraphicsEllipseItem::mouseReleaseEvent(event);
        return;
    }
    d->pressed = false;
    if (d->cursorEnabled)
        setCursor(d->cursor);
    d->lastPosition = event->scenePos();
    takePreviousPosition();
    emit releaseEvent();
}
