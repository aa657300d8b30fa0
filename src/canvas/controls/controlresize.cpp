/*
 * Turns drags of eight dots into new rectangles for a ResizeHandler. A dot's press, move and
 * release signals arrive in onDotPressed, onDotMoved and onDotReleased; a move picks the ratio and
 * passes the pointer to dragDot, which computes size and position and hands them over through
 * resizeChanged. Nothing is applied here during a drag. Size is measured from the start rectangle
 * but the shift from the current one, so the handler has to keep the current rectangle and the
 * item position in step with each other. Release makes the current rectangle the start of the next
 * drag.
 */
#include "canvas/controls/controlresize.h"

#include "app/theme/style.h"
#include "canvas/controls/controlpainter.h"
#include "canvas/controls/dotitemhandle.h"
#include "canvas/controls/framelimits.h"
#include "canvas/controls/resizehandler.h"
#include "canvas/controls/viewunits.h"
#include "tools/util.h"

#include <QGraphicsSceneMouseEvent>
#include <QHash>
#include <QtMath>

#include <array>
#include <cmath>

namespace {

constexpr double kTinyRatio = 1e-12;
constexpr double kMinimumSide = 0.1;
constexpr double kMinimumDragSide = 2;
constexpr double kDotPixels = 13;

enum class Shift { None, AlongX, AlongY, Full };

// Per dot: which sides move (-1, 0 or +1 per axis), which side the ratio
// fits, the dot that stays in place and how the position moves.
struct DotRule
{
    int sx;
    int sy;
    enum Fit { FitWidth, FitHeight, Corner } fit;
    int anchor;
    Shift shift;
};

// Rows follow the dot index: top, bottom, left, right, then the corners clockwise from top left.
// Anchor and shift must agree: None keeps the top-left corner still (dot 4), AlongX the top right
// (5), AlongY the bottom left (7) and Full the bottom right (6). Middle dots need a corner anchor
// too, because a ratio changes their other side as well.
const DotRule kDotRules[8] = {
    {0, -1, DotRule::FitWidth, 7, Shift::AlongY},
    {0, +1, DotRule::FitWidth, 5, Shift::AlongX},
    {-1, 0, DotRule::FitHeight, 6, Shift::Full},
    {+1, 0, DotRule::FitHeight, 4, Shift::None},
    {-1, -1, DotRule::Corner, 6, Shift::Full},
    {+1, -1, DotRule::Corner, 7, Shift::AlongY},
    {+1, +1, DotRule::Corner, 4, Shift::None},
    {-1, +1, DotRule::Corner, 5, Shift::AlongX},
};

bool hasRatio(double ratio)
{
    return std::abs(ratio) > kTinyRatio;
}

QSizeF atLeast(const QSizeF &size, double side)
{
    return QSizeF(std::max(side, size.width()), std::max(side, size.height()));
}

// The linear part of a transform applied to a vector.
QPointF mapVector(const QTransform &transform, const QPointF &vector)
{
    return transform.map(vector) - transform.map(QPointF(0, 0));
}

} // namespace

class ControlResize::Private
{
public:
    bool dotsVisible = false;
    QScopedPointer<ControlPainter> painter;
    ResizeHandler *handler = nullptr;
    QRectF startRect;
    QRectF rect;
    QRectF limits;
    double aspectRatio = 0;
    double angle = 0;
    double dotMargin = 1.0;
    bool dotMarginInViewPixels = false;
    std::array<DotItemHandle *, 8> dots{};
    QHash<int, double> modifierRatios;
};

ControlResize::ControlResize(ResizeHandler *handler, QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    d->handler = handler;
    // The handler learns of its frame here. A null handler is allowed, and drags then report
    // nothing.
    if (handler)
        handler->m_frame = this;
    d->painter.reset(new ControlPainter(this));
    setAcceptHoverEvents(true);
    // The dots must receive their own mouse events instead of the frame taking them.
    setHandlesChildEvents(false);
    setFlags(ItemIsMovable | ItemSendsScenePositionChanges);
    for (int i = 0; i < int(d->dots.size()); ++i) {
        auto *dot = new DotItemHandle(this);
        dot->setIndex(i);
        connect(dot, &DotItemHandle::pressEvent, this, &ControlResize::onDotPressed);
        connect(dot, &DotItemHandle::moveEvent, this, &ControlResize::onDotMoved);
        connect(dot, &DotItemHandle::releaseEvent, this, &ControlResize::onDotReleased);
        d->dots[i] = dot;
    }
    // Has to follow the loop, since it dereferences every dot.
    setDotsVisible(false);
    setCursor(Style::cursor(0));
}

ControlResize::~ControlResize() = default;

void ControlResize::setRect(const QRectF &r, bool moveInside)
{
    QRectF placed = r;
    // The minimum is applied before any normalizing, so a negative height such as -5 becomes 0.1
    // with the top kept; it is not flipped upwards.
    placed.setHeight(std::max(kMinimumSide, placed.height()));
    placed.setWidth(std::max(kMinimumSide, placed.width()));

    const QRectF &limits = d->limits;
    if (!limits.isNull() && !limits.contains(placed)) {
        // With limits from 0 to 100, a rectangle from 90 to 120 is moved to 70 to 100 here, while
        // the other branch cuts it to 90 to 100.
        if (moveInside) {
            double dx = 0;
            double dy = 0;
            if (placed.left() < limits.left())
                dx = limits.left() - placed.left();
            if (placed.right() > limits.right())
                dx = limits.right() - placed.right();
            if (placed.top() < limits.top())
                dy = limits.top() - placed.top();
            if (placed.bottom() > limits.bottom())
                dy = limits.bottom() - placed.bottom();
            placed.translate(dx, dy);
        } else {
            if (placed.left() < limits.left())
                placed.setLeft(limits.left());
            if (placed.right() > limits.right())
                placed.setRight(limits.right());
            if (placed.top() < limits.top())
                placed.setTop(limits.top());
            if (placed.bottom() > limits.bottom())
                placed.setBottom(limits.bottom());
        }
    }

    placed = placed.normalized();
    const QPointF topLeft = placed.topLeft();
    QSizeF size = placed.size();
    if (!limits.isNull())
        size = size.boundedTo(limits.size());

    const double ratio = d->aspectRatio;
    if (hasRatio(ratio)) {
        // The ratio only shrinks a side, so the size stays within what the limits allowed, and the
        // top-left is kept. A 200 by 100 rectangle becomes 100 by 100 at ratio 1, and 200 by 50 at
        // ratio 4.
        if (size.height() * ratio > size.width())
            size.setHeight(size.width() / ratio);
        if (size.width() / ratio > size.height())
            size.setWidth(size.height() * ratio);
    }

    // Start and current are set together so that the next dot drag measures from this rectangle.
    // The offset lives in the item position alone.
    d->rect = d->startRect = QRectF(QPointF(0, 0), size);
    // The new position passes through itemChange, so the handler's constrainFramePos can still
    // alter it.
    setPos(topLeft);
    updateDots();
}

QRectF ControlResize::rect() const
{
    return d->rect;
}

QRectF ControlResize::geometry() const
{
    return QRectF(pos(), d->rect.size());
}

// Only stores the rectangle; the dots stay where they are until updateDots runs.
void ControlResize::setCurrentRect(const QRectF &rect)
{
    d->rect = rect;
}

QRectF ControlResize::startRect() const
{
    return d->startRect;
}

void ControlResize::setStartRect(const QRectF &rect)
{
    d->startRect = rect;
}

// The present rectangle is not refitted. New limits count from the next setRect or drag step.
void ControlResize::setLimits(const QRectF &limits)
{
    d->limits = limits;
}

QRectF ControlResize::limits() const
{
    return d->limits;
}

void ControlResize::setAspectRatio(double ratio)
{
    d->aspectRatio = ratio;
}

double ControlResize::aspectRatio() const
{
    return d->aspectRatio;
}

void ControlResize::setAngle(double degrees)
{
    // The angle is held twice: dragDot takes the frame's axes from this field, but the turn of the
    // limits from rotation(). Changing the item's rotation directly would put the two out of step.
    d->angle = degrees;
    setRotation(degrees);
    updateDots();
}

double ControlResize::angle() const
{
    return d->angle;
}

double ControlResize::dotMargin() const
{
    if (!d->dotMarginInViewPixels)
        return d->dotMargin;
    // This result changes with the zoom, but the dots take it up only at the next updateDots.
    return Util::viewToScene(this, QSizeF(d->dotMargin, d->dotMargin)).width();
}

void ControlResize::setDotMarginInViewPixels(bool inViewPixels)
{
    if (inViewPixels == d->dotMarginInViewPixels)
        return;
    d->dotMarginInViewPixels = inViewPixels;
    updateDots();
}

void ControlResize::setPainter(ControlPainter *painter)
{
    if (!painter || painter == d->painter.data())
        return;
    // The bounding rectangle includes the painter's shape, so the scene must be told before the
    // painter is exchanged.
    prepareGeometryChange();
    d->painter.reset(painter);
    painter->setFrame(this);
    update();
}

ControlPainter *ControlResize::painter() const
{
    return d->painter.data();
}

void ControlResize::setDotsVisible(bool visible)
{
    // Visibility changes the painter's shape, and with it the bounding rectangle.
    prepareGeometryChange();
    d->dotsVisible = visible;
    for (DotItemHandle *dot : d->dots) {
        dot->setVisible(visible);
        dot->setCursorEnabled(visible);
    }
}

bool ControlResize::dotsVisible() const
{
    return d->dotsVisible;
}

void ControlResize::setModifierRatio(int modifiers, double ratio)
{
    d->modifierRatios.insert(modifiers, ratio);
}

DotItemHandle *ControlResize::dot(int index) const
{
    return index >= 0 && index < int(d->dots.size()) ? d->dots[index] : nullptr;
}

QSizeF ControlResize::dotSize() const
{
    return Util::viewToScene(this, QSizeF(kDotPixels, kDotPixels));
}

// Places the dots on the rectangle grown by the margin, and must run after a change of rectangle,
// angle or margin. A 100 by 50 rectangle with margin 1 puts dot 4 at (-1, -1), dot 6 at (101, 51)
// and dot 3 at (101, 25).
void ControlResize::updateDots()
{
    prepareGeometryChange();
    const double m = dotMargin();
    const QRectF r = d->rect.adjusted(-m, -m, m, m);
    const double hw = r.width() / 2;
    const double hh = r.height() / 2;
    const QPointF c = r.center();
    d->dots[4]->setPos(c.x() - hw, c.y() - hh);
    d->dots[5]->setPos(c.x() + hw, c.y() - hh);
    d->dots[7]->setPos(c.x() - hw, c.y() + hh);
    d->dots[6]->setPos(c.x() + hw, c.y() + hh);
    d->dots[0]->setPos(c.x(), c.y() - hh);
    d->dots[1]->setPos(c.x(), c.y() + hh);
    d->dots[2]->setPos(c.x() - hw, c.y());
    d->dots[3]->setPos(c.x() + hw, c.y());

    // Middle dots that would crowd the corners are drawn hollow.
    const QSizeF s = dotSize();
    // The top and bottom dots depend on the width, the left and right ones on the height. Where a
    // scene unit is one view pixel, the limit is 3 * 13 = 39 units between opposite dots.
    const bool roomAcross = Util::distance(d->dots[2]->pos(), d->dots[3]->pos()) > 3 * s.width();
    const bool roomDown = Util::distance(d->dots[0]->pos(), d->dots[1]->pos()) > 3 * s.height();
    d->dots[0]->setFilled(roomAcross);
    d->dots[1]->setFilled(roomAcross);
    d->dots[2]->setFilled(roomDown);
    d->dots[3]->setFilled(roomDown);

    for (DotItemHandle *dot : d->dots)
        dot->setAngle(d->angle);
}

// Each step computes the size afresh from the start rectangle and the whole movement, so rounding
// does not build up over a drag. An unknown dot is ignored.
void ControlResize::dragDot(const QPointF &scenePos, DotItemHandle *dot, double ratio)
{
    if (!dot)
        return;
    const int index = dot->index();
    if (index < 0 || index >= 8)
        return;
    const DotRule &rule = kDotRules[index];

    QPointF p = scenePos;
    if (!d->limits.isNull()) {
        const double m = dotMargin();
        const QRectF grown = d->limits.adjusted(-m, -m, m, m);
        // The limits are turned with the frame about their own centre: the pointer is turned back,
        // clamped and turned again. They are grown by the margin because the dots sit outside the
        // rectangle. With a right limit of 100 and margin 1, a dot may reach 101, which puts the
        // side at 100.
        const QTransform turn = Util::rotationAbout(grown.center(), rotation());
        QPointF q = turn.inverted().map(p);
        q.setX(qBound(grown.left(), q.x(), grown.right()));
        q.setY(qBound(grown.top(), q.y(), grown.bottom()));
        p = turn.map(q);
    }

    // The movement since the press, in the frame's own axes.
    QPointF delta = p - dot->previousPosition();
    // Rotation is undone first, then the item's own transform. At 90 degrees a pointer movement of
    // (0, 10) becomes (10, 0), so the right dot widens the frame by 10. Mapping as a vector keeps
    // a translation in the transform out of the movement.
    delta = QTransform().rotate(-d->angle).map(delta);
    delta = mapVector(transform().inverted(), delta);

    const double w = d->startRect.width();
    const double h = d->startRect.height();
    // A negative sign makes outward movement grow the frame: the top dot moved by -10 adds 10 to
    // the height.
    QSizeF size(w + rule.sx * delta.x(), h + rule.sy * delta.y());
    // Keeps both sides positive, which the division in the corner case relies on.
    size = atLeast(size, kMinimumDragSide);
    if (hasRatio(ratio)) {
        switch (rule.fit) {
        case DotRule::FitWidth:
            size.setWidth(size.height() * ratio);
            break;
        case DotRule::FitHeight:
            size.setHeight(size.width() / ratio);
            break;
        case DotRule::Corner:
            // Corners enlarge the side that is too short. At ratio 2, 120 by 50 becomes 120 by 60,
            // and 90 by 50 becomes 100 by 50.
            if (size.width() / size.height() > ratio)
                size.setHeight(size.width() / ratio);
            else
                size.setWidth(size.height() * ratio);
            break;
        }
        // The minimum wins over the ratio: a width of 5 at ratio 10 gives a height of 0.5, which
        // is raised to 2.
        size = atLeast(size, kMinimumDragSide);
        // Clamping the pointer bounds only the dragged side; the side derived from the ratio can
        // still pass the limits.
        fitSizeToLimits(ratio, size, rule.anchor);
    }

    // Keep the side opposite the dragged one where it is, also when turned.
    const double a = qDegreesToRadians(d->angle);
    // Measured against the current rectangle, because the shift is added to the current position.
    // At angle 0 the left dot growing the width from 100 to 120 gives -20, so the position moves
    // 20 left and the right edge stays; at 90 degrees the same shift is (0, -20).
    const QPointF change = mapVector(transform(), QPointF(d->rect.width() - size.width(),
                                                          d->rect.height() - size.height()));
    const double mx = change.x();
    const double my = change.y();
    QPointF shift;
    switch (rule.shift) {
    case Shift::None:
        break;
    case Shift::AlongX:
        shift = QPointF(std::cos(a) * mx, std::sin(a) * mx);
        break;
    case Shift::AlongY:
        shift = QPointF(-std::sin(a) * my, std::cos(a) * my);
        break;
    case Shift::Full:
        shift = QPointF(std::cos(a) * mx - std::sin(a) * my, std::sin(a) * mx + std::cos(a) * my);
        break;
    }

    if (d->handler)
        d->handler->resizeChanged(QRectF(pos() + shift, size));
}

// Finds the room left beyond the anchor and shrinks both sides by the ratio to fit it. The ratio
// must not be zero, since it divides the width.
void ControlResize::fitSizeToLimits(double ratio, QSizeF &size, int anchor) const
{
    if (d->limits.isNull())
        return;
    const double m = dotMargin();
    const QRectF grown = d->limits.adjusted(-m, -m, m, m);
    const QTransform turn = Util::rotationAbout(grown.center(), rotation());

    QPointF offset;
    QPointF corner;
    bool cornerAnchor = true;
    switch (anchor) {
    case 4: corner = grown.topLeft(); break;
    case 5: corner = grown.topRight(); break;
    case 6: corner = grown.bottomRight(); break;
    case 7: corner = grown.bottomLeft(); break;
    default: cornerAnchor = false; break;
    }
    if (cornerAnchor)
        offset = dot(anchor)->scenePos() - turn.map(corner);
    offset = QTransform().rotate(-rotation()).map(offset);
    const QPointF margin(std::abs(offset.x()), std::abs(offset.y()));

    // With limits 100 wide and an anchor 20 from its corner, the width is cut to 80, and at ratio
    // 2 the height becomes 40. The height check can only reduce the width further, so this bound
    // still holds after it.
    if (size.width() > d->limits.width() - margin.x()) {
        size.setWidth(d->limits.width() - margin.x());
        size.setHeight(size.width() / ratio);
    }
    if (size.height() > d->limits.height() - margin.y()) {
        size.setHeight(d->limits.height() - margin.y());
        size.setWidth(size.height() * ratio);
    }
}

QRectF ControlResize::boundingRect() const
{
    QPolygonF positions;
    for (const DotItemHandle *dot : d->dots)
        positions << dot->pos();
    // Dot positions are centres, so half a dot is added on each side.
    const QSizeF half = dotSize() / 2;
    QRectF box = positions.boundingRect().normalized().adjusted(-half.width(), -half.height(), half.width(),
                                                                half.height());
    if (d->painter)
        box |= d->painter->shape().boundingRect();
    return box;
}

QPainterPath ControlResize::shape() const
{
    return d->painter ? d->painter->shape() : QPainterPath();
}

void ControlResize::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (d->painter)
        d->painter->paint(painter);
}

void ControlResize::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem::mousePressEvent(event);
    if (d->handler)
        d->handler->framePressed();
}

void ControlResize::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem::mouseReleaseEvent(event);
    if (d->handler)
        d->handler->frameReleased();
}

void ControlResize::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // A handler replaces the default handling, which would treat the double click as another press
    // and call framePressed.
    if (d->handler)
        d->handler->frameDoubleClicked(event);
    else
        QGraphicsItem::mouseDoubleClickEvent(event);
}

QVariant ControlResize::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Positions set by code come through here as well as mouse drags, so the handler's constraint
    // applies to both.
    if (change == ItemPositionChange && d->handler)
        return QVariant::fromValue(d->handler->constrainFramePos(value.toPointF()));
    return QGraphicsItem::itemChange(change, value);
}

void ControlResize::onDotPressed()
{
    // Sent as stored, without the item position; resizeChanged is the call that carries the
    // position.
    if (d->handler)
        d->handler->resizeStarted(d->startRect);
}

void ControlResize::onDotMoved(QGraphicsItem *sender, Qt::KeyboardModifiers modifiers, const QPointF &scenePos)
{
    auto *dot = dynamic_cast<DotItemHandle *>(sender);
    if (!dot)
        return;
    // A fixed ratio overrides the modifiers, and a registered nonzero ratio overrides the built-in
    // ones. Shift alone keeps the start proportions, so 200 by 100 gives 2; Control alone gives a
    // square. The match is exact: both keys together drag freely unless a ratio is registered for
    // them.
    double ratio = d->aspectRatio;
    if (!hasRatio(ratio)) {
        ratio = d->modifierRatios.value(int(modifiers), 0);
        if (ratio == 0) {
            if (modifiers == Qt::ShiftModifier && d->startRect.height() > 0)
                ratio = d->startRect.width() / d->startRect.height();
            else if (modifiers == Qt::ControlModifier)
                ratio = 1;
        }
    }
    dragDot(scenePos, dot, ratio);
}

void ControlResize::onDotReleased()
{
    // Updated before the hook, so the handler already sees the finished rectangle as the start of
    // the next drag.
    d->startRect = d->rect;
    updateDots();
    if (d->handler)
        d->handler->resizeFinished(d->rect);
}
