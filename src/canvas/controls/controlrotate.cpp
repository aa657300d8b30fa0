/*
 * Turns a drag of one of four corner handles into an angle for a RotateHandler. The press fixes
 * the centre in scene coordinates, each move adds the signed angle between press point and pointer
 * to the start angle, and the release makes the result the next start angle. A move stores and
 * reports the angle but does not turn the item; setAngle does that.
 */
#include "canvas/controls/controlrotate.h"

#include "canvas/controls/rotatehandler.h"
#include "canvas/controls/rotationitemhandle.h"
#include "canvas/controls/viewunits.h"

#include <QCursor>
#include <QGraphicsView>
#include <QtMath>

#include <array>
#include <cmath>

namespace {

// The unit vector of p, or false when p has no length.
bool unit(const QPointF &p, QPointF *result)
{
    const double length = std::hypot(p.x(), p.y());
    if (length == 0)
        return false;
    *result = p / length;
    return true;
}

} // namespace

class ControlRotate::Private
{
public:
    bool handlesVisible = false;
    RotateHandler *handler = nullptr;
    double startAngle = 0;
    double currentAngle = 0;
    QRectF rect;
    QPointF centre;
    QCursor savedCursor;
    // The viewport's own cursor is kept once per drag, at its first move.
    bool cursorSaved = false;
    std::array<RotationItemHandle *, 4> handles{};
};

ControlRotate::ControlRotate(RotateHandler *handler, QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    d->handler = handler;
    if (handler)
        handler->m_frame = this;
    setAcceptHoverEvents(true);
    // Lets the handles receive their own mouse events.
    setHandlesChildEvents(false);
    for (int i = 0; i < int(d->handles.size()); ++i) {
        auto *handle = new RotationItemHandle(this);
        handle->setIndex(i);
        handle->setZValue(-1);
        connect(handle, &RotationItemHandle::pressEvent, this, &ControlRotate::onHandlePressed);
        connect(handle, &RotationItemHandle::moveEvent, this, &ControlRotate::onHandleMoved);
        connect(handle, &RotationItemHandle::releaseEvent, this, &ControlRotate::onHandleReleased);
        d->handles[i] = handle;
    }
}

ControlRotate::~ControlRotate() = default;

void ControlRotate::setRect(const QRectF &rect)
{
    const QRectF r = rect.normalized();
    setPos(r.topLeft());
    d->rect = QRectF(QPointF(0, 0), r.size());
    updateHandles();
}

QRectF ControlRotate::rect() const
{
    return d->rect;
}

void ControlRotate::setAngle(double degrees)
{
    // Both angles are reset, so a call during a drag shifts its base: after a move from 0 to 30
    // and setAngle(30), a pointer 40 degrees from the press gives 70.
    d->startAngle = d->currentAngle = degrees;
    setRotation(degrees);
    updateHandles();
}

double ControlRotate::startAngle() const
{
    return d->startAngle;
}

double ControlRotate::currentAngle() const
{
    return d->currentAngle;
}

void ControlRotate::setHandlesVisible(bool visible)
{
    d->handlesVisible = visible;
    for (RotationItemHandle *handle : d->handles)
        handle->setActive(visible);
}

bool ControlRotate::handlesVisible() const
{
    return d->handlesVisible;
}

void ControlRotate::updateHandles()
{
    prepareGeometryChange();
    const QRectF &r = d->rect;
    // Handles are numbered row by row, unlike the corner dots of the resize frame, which run
    // around it.
    d->handles[0]->setPos(r.topLeft());
    d->handles[1]->setPos(r.topRight());
    d->handles[2]->setPos(r.bottomLeft());
    d->handles[3]->setPos(r.bottomRight());
    for (RotationItemHandle *handle : d->handles)
        handle->setAngle(d->currentAngle);
}

RotationItemHandle *ControlRotate::handle(int index) const
{
    return index >= 0 && index < int(d->handles.size()) ? d->handles[index] : nullptr;
}

// Covers the handle positions without their squares. The centre of this box is also the centre of
// rotation taken at the press, so uneven padding would move it.
QRectF ControlRotate::boundingRect() const
{
    QPolygonF corners;
    for (const RotationItemHandle *handle : d->handles)
        corners << handle->pos();
    return corners.boundingRect().normalized();
}

QPainterPath ControlRotate::shape() const
{
    QPainterPath path;
    for (const RotationItemHandle *handle : d->handles) {
        const QRectF square = handle->rect();
        // The handle's square is in view pixels, so its offset and size are converted to keep the
        // grab area constant on screen.
        const QSizeF offset = Util::viewToScene(this, QSizeF(square.x(), square.y()));
        const QSizeF size = Util::viewToScene(this, square.size());
        const QRectF scaled = QRectF(QPointF(offset.width(), offset.height()), size).normalized();
        path.addRect(scaled.translated(transform().map(handle->pos())));
    }
    return path;
}

void ControlRotate::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}

void ControlRotate::onHandlePressed()
{
    // Taken once per drag, so that all moves are measured about the same point.
    d->centre = sceneBoundingRect().center();
    d->cursorSaved = false;
    if (d->handler)
        d->handler->rotationStarted(d->currentAngle);
}

void ControlRotate::onHandleMoved(QGraphicsItem *sender, Qt::KeyboardModifiers, const QPointF &scenePos)
{
    auto *handle = dynamic_cast<RotationItemHandle *>(sender);
    if (!handle)
        return;
    QPointF a;
    QPointF b;
    // A pointer on the centre has no direction: the angle stays.
    if (!unit(handle->pressPosition() - d->centre, &a) || !unit(scenePos - d->centre, &b))
        return;
    // Rounding can push the product just past 1, where acos has no value.
    const double cosine = qBound(-1.0, a.x() * b.x() + a.y() * b.y(), 1.0);
    const double cross = a.x() * b.y() - a.y() * b.x();
    double angle = d->startAngle;
    // The sign of the cross product gives the direction, positive being clockwise as y points
    // down. A press to the right of the centre and a pointer straight below it give cosine 0 and
    // cross 1, so a start angle of 30 becomes 120. The turn stays within 180 degrees either way,
    // so whole turns are not counted.
    if (cross != 0)
        angle += std::acos(cosine) * (cross > 0 ? 1 : -1) * 180 / M_PI;
    else if (cosine < 0)
        return; // straight opposite the press: either way round, keep the last angle

    if (QGraphicsView *view = Util::canvasView(this)) {
        // The cursor is saved before the first replacement; later moves would save the handle's
        // cursor instead.
        if (!d->cursorSaved) {
            d->savedCursor = view->viewport()->cursor();
            d->cursorSaved = true;
        }
        view->viewport()->setCursor(handle->handleCursor());
    }
    // Stored before the hook, so currentAngle() already agrees with the reported value.
    d->currentAngle = angle;
    if (d->handler)
        d->handler->rotationChanged(angle);
}

void ControlRotate::onHandleReleased()
{
    // A press and release without a saved cursor leaves the viewport's cursor alone.
    if (d->cursorSaved) {
        if (QGraphicsView *view = Util::canvasView(this))
            view->viewport()->setCursor(d->savedCursor);
        d->cursorSaved = false;
    }
    d->startAngle = d->currentAngle;
    if (d->handler)
        d->handler->rotationFinished(d->currentAngle);
}
