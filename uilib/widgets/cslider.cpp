/*
 * Implements a slider whose handle is a separate button widget, with groove, filled part and ticks
 * painted by the slider. The base class's slider position is the reference: valueFromPosition and
 * positionFromValue translate between it and pixels, and sliderChange moves the handle after it.
 * Dragging is done in the event filter on the handle. A press on the groove jumps to that point
 * and is kept, and the first mouse move replays it to the handle, so that one gesture can jump and
 * then drag.
 */
#include "uilib/widgets/cslider.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <memory>

#include "uilib/animation/canimationgeom.h"
#include "uilib/animation/canimationinactive.h"
#include "uilib/effects/cshadoweffect.h"
#include "uilib/helpers/recthelpers.h"
#include "uilib/paint/cpainter.h"
#include "uilib/paint/paintprimitives.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/sliderbutton_p.h"

class CSlider::Private : public QObject
{
public:
    explicit Private(CSlider *slider) : QObject(slider), q(slider), horizontal(true) {}

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Shared by groove and handle. Comparing buttons() for equality refuses a left press made
    // while another button is held, and an empty range cannot be pressed.
    bool canPress(const QMouseEvent *e) const
    {
        return q->isEnabled() && q->minimum() != q->maximum() && e->button() == Qt::LeftButton
            && e->buttons() == Qt::LeftButton;
    }
    int clampValue(int v) const { return qBound(q->minimum(), v, q->maximum()); }
    // A hot spot of (-1, -1) means none was set and the middle is used, so a 20 by 20 button gives
    // (10, 10).
    QPoint hotSpotOf(const SliderButton *button) const
    {
        const QPoint h = button->hotSpot();
        return h == QPoint(-1, -1) ? QPoint(button->width() / 2, button->height() / 2) : h;
    }
    // The range the handle's hot spot may move along, in slider coordinates.
    void grooveSpan(int *from, int *to) const;
    void placeButton(SliderButton *button, QPoint point, bool animated, bool wait);
    void moveHandle(bool animated);
    void updateHoverTick(const QPoint &point);
    void drawTicks(CPainter *painter, const QRectF &groove, const QColor &color, const QVector<double> &positions);
    void drawFilledPart(QPainter *painter, const QRectF &groove, const QRectF &filled, const QColor &color);

    CSlider *q;
    CAnimationInactive *disabled = nullptr;
    bool horizontal;
    bool animateHandle = true;
    // Set on entering while enabled, so that disabling the slider under the pointer can still
    // report leaved.
    bool underMouse = false;
    // Coordinate of the hovered tick along the slider's axis, or -1 for none.
    int hoverTickPos = -1;
    // Copy of the last groove press, held until the first mouse move takes it or a release drops
    // it.
    std::unique_ptr<QMouseEvent> pendingPress;
    QRect pressGlobalRect;
    int grooveThickness = 2;
    int grooveRadius = 0;
    QColor grooveColor;
    QColor filledColor;
    // 0 keeps the slider down from a groove press to its release. 1 commits the pressed value at
    // once, even without tracking.
    int clickMode = 0;
    // 0 draws no ticks, -1 marks both ends of the filled part, and -2 marks the value under the
    // pointer. 1 marks the centre, from which the filled part then grows, and 2 or more spreads
    // that many along the groove.
    int tickCount = 0;
    QSize tickSize;
    int tickRadius = 0;
    QColor tickColor;
    SliderButton *handle = nullptr;
    // Set while the handle is dragged. Meanwhile the filter places the handle itself, sliderChange
    // leaves it alone and keys are ignored.
    SliderButton *dragged = nullptr;
    QPoint dragOffset{-1, -1};
};

namespace {

// v from [a0, a1] onto [b0, b1], rounded half up. An empty source range maps
// to b0, so a slider whose minimum equals its maximum keeps the handle at the
// start and reads the minimum back.
int mapLinear(int v, int a0, int a1, int b0, int b1)
{
    if (a1 == a0)
        return b0;
    // Moving 25 from [0, 100] onto [10, 210] gives 10 + 0.25 * 200 = 60. Values outside the source
    // range land outside the target, so the callers clamp.
    const double x = double(v - a0) / double(a1 - a0) * double(b1 - b0);
    return b0 + qRound(x);
}

} // namespace

void CSlider::Private::grooveSpan(int *from, int *to) const
{
    // Half a handle is taken off at both ends to keep the handle inside the contents: 220 pixels
    // and a handle 20 wide leave 10 to 210.
    const QRect c = q->contentsRect();
    if (horizontal) {
        const int w = handle->width();
        *from = c.left() + w / 2;
        *to = c.left() + c.width() - w / 2;
    } else {
        const int h = handle->height();
        *from = c.top() + h / 2;
        *to = c.top() + c.height() - h / 2;
    }
}

// Puts the button's hot spot on a point given in slider coordinates. The button may live in
// another parent; the point is then converted and the rectangle is fitted into that parent.
void CSlider::Private::placeButton(SliderButton *button, QPoint point, bool animated, bool wait)
{
    CAnimationGeom *animation = button->geometryAnimation();
    // A running animation would go on overwriting the geometry set below.
    if (animation->isRunning())
        animation->stop();
    QWidget *parent = button->parentWidget();
    const bool foreign = parent && parent != q;
    if (foreign)
        point = parent->mapFromGlobal(q->mapToGlobal(point));
    // For the point (60, 12) and a 20 by 20 button with a central hot spot, the corner is (50, 2).
    QRect r(point - hotSpotOf(button), button->size());
    if (foreign) {
        QRect bound = parent->rect();
        // Leaves room for the shadow, which reaches further on the side it is shifted to. Blur 8
        // with offset (0, 2) takes 8 off left and right, 6 off the top and 10 off the bottom.
        if (auto *shadow = qobject_cast<CShadowEffect *>(button->graphicsEffect())) {
            const int g = qRound(shadow->blurRadius());
            const int ox = qRound(shadow->xOffset());
            const int oy = qRound(shadow->yOffset());
            bound.adjust(g - ox, g - oy, -(g + ox), -(g + oy));
        }
        r = fitRect(r, bound, Qt::KeepAspectRatio);
    }
    if (button->isVisible() && animated) {
        if (button->geometry() != r)
            animation->animateGeometry(r, true, button->animationDuration(), wait);
    } else if (button->pos() != r.topLeft()) {
        button->move(r.topLeft());
    }
}

void CSlider::Private::moveHandle(bool animated)
{
    // Uses the slider position rather than the value, because the two differ while tracking is off
    // and a drag is under way.
    placeButton(handle, q->positionFromValue(q->sliderPosition()),
                animated && animateHandle && handle->isVisible() && dragged != handle, false);
}

void CSlider::Private::updateHoverTick(const QPoint &point)
{
    int pos = -1;
    if (tickCount == -2 && q->isEnabled() && !handle->isHovered() && !handle->isDown()
        && q->contentsRect().contains(point)) {
        // Going through the value and back snaps the tick to a place the handle can take. With
        // values 0 to 4 on a span of 10 to 210, x = 70 maps to 1.2, becomes 1, and the tick lands
        // at 60.
        const QPoint snapped = q->positionFromValue(q->valueFromPosition(point));
        pos = horizontal ? snapped.x() : snapped.y();
    }
    if (pos == hoverTickPos)
        return;
    hoverTickPos = pos;
    q->update();
}

// Turns mouse events of the handle into slider positions. It returns false throughout, so the
// button still handles its own events.
bool CSlider::Private::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<SliderButton *>(watched);
    if (!button)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (button->isEnabled() && canPress(e)) {
            dragged = button;
            // Distance from the grabbed point to the hot spot. A 20 by 20 handle taken at (4, 10)
            // gives (6, 0); without it the handle would jump to centre itself on the pointer.
            dragOffset = hotSpotOf(button) - e->pos();
            q->setSliderDown(true);
        }
        break;
    }
    case QEvent::MouseMove:
        if (dragged) {
            auto *e = static_cast<QMouseEvent *>(event);
            // Global coordinates are used because the button moves during the drag, which shifts
            // its local ones.
            const QPoint p = q->mapFromGlobal(e->globalPos()) + dragOffset;
            const int v = clampValue(q->valueFromPosition(p));
            if (dragged == handle) {
                q->setSliderPosition(v);
                // Placing the handle from the clamped value makes it step between whole values and
                // stop at the ends. sliderChange does not move it during a drag.
                placeButton(handle, q->positionFromValue(v), false, false);
            }
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        // A drag that began on the groove grabbed the mouse explicitly, so the grab has to be
        // given back here.
        if (QWidget::mouseGrabber() == button)
            button->releaseMouse();
        if (dragged && e->button() == Qt::LeftButton) {
            // Cleared before setSliderDown, which commits the position when tracking is off;
            // sliderChange may then move the handle again.
            dragged = nullptr;
            dragOffset = QPoint(-1, -1);
            q->setSliderDown(false);
        }
        break;
    }
    default:
        break;
    }
    return false;
}

CSlider::CSlider(int styleType, Qt::Orientation orientation, QWidget *parent, bool deferStyle)
    : QAbstractSlider(parent), CDrawable(styleType), d(new Private(this))
{
    d->disabled = new CAnimationInactive(1, this);
    d->disabled->setWidget(this);
    d->handle = new SliderButton(this);
    d->handle->installEventFilter(d);
    // The handle's size decides both the span it travels and its centre, so a new size needs a new
    // placement.
    connect(d->handle, &CWidgetBase::resized, this, [this] { d->moveHandle(false); });
    setFocusPolicy(Qt::WheelFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setTracking(true);
    setOrientation(orientation);
    // Set here as well as in sliderChange, since the base class reports nothing when it already
    // has this orientation.
    d->horizontal = orientation == Qt::Horizontal;
    if (d->horizontal)
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    else
        setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    if (!deferStyle)
        applyStyle();
}

CSlider::~CSlider()
{
    d->pendingPress.reset();
}

void CSlider::applyStyle()
{
    if (!isStyled())
        return;
    if (Cpalette *theme = CStyle::current())
        theme->setupSlider(this, styleType());
}

int CSlider::valueFromPosition(const QPoint &pos) const
{
    int from = 0, to = 0;
    d->grooveSpan(&from, &to);
    // The vertical axis is flipped so that values grow upwards. At height 220 with a handle 20
    // high, y = 210 gives 10, the minimum, and y = 10 gives 210, the maximum.
    const int coordinate = d->horizontal ? pos.x() : height() - pos.y();
    return d->clampValue(mapLinear(coordinate, from, to, minimum(), maximum()));
}

// The reverse of valueFromPosition, with the other coordinate in the middle of the widget.
// Out-of-range values are clamped to the ends of the span.
QPoint CSlider::positionFromValue(int value) const
{
    int from = 0, to = 0;
    d->grooveSpan(&from, &to);
    const int c = mapLinear(d->clampValue(value), minimum(), maximum(), from, to);
    return d->horizontal ? QPoint(c, height() / 2) : QPoint(width() / 2, height() - c);
}

SliderButton *CSlider::sliderButton() const
{
    return d->handle;
}

void CSlider::setClickMode(int mode)
{
    d->clickMode = mode;
}

void CSlider::setGrooveColors(const QColor &groove, const QColor &filled)
{
    if (groove == d->grooveColor && filled == d->filledColor)
        return;
    d->grooveColor = groove;
    d->filledColor = filled;
    update();
}

void CSlider::setGrooveMetrics(int thickness, int radius)
{
    if (thickness == d->grooveThickness && radius == d->grooveRadius)
        return;
    d->grooveThickness = thickness;
    d->grooveRadius = radius;
    update();
}

void CSlider::setTickColor(const QColor &color)
{
    if (color == d->tickColor)
        return;
    d->tickColor = color;
    update();
}

void CSlider::setTickCount(int count)
{
    if (count == d->tickCount)
        return;
    d->tickCount = count;
    // The pointer may already rest on the slider, so the tick is worked out now instead of at the
    // next hover event. Leaving mode -2 clears the old tick the same way.
    if (isVisible())
        d->updateHoverTick(mapFromGlobal(QCursor::pos()));
    update();
}

void CSlider::setTickSize(const QSize &size, int radius)
{
    if (size == d->tickSize && radius == d->tickRadius)
        return;
    d->tickSize = size;
    d->tickRadius = radius;
    update();
}

int CSlider::clickMode() const
{
    return d->clickMode;
}

int CSlider::tickCount() const
{
    return d->tickCount;
}

int CSlider::hoverTickPosition() const
{
    return d->hoverTickPos;
}

QColor CSlider::grooveColor() const
{
    return d->grooveColor;
}

QColor CSlider::filledColor() const
{
    return d->filledColor;
}

int CSlider::grooveThickness() const
{
    return d->grooveThickness;
}

int CSlider::grooveRadius() const
{
    return d->grooveRadius;
}

QSize CSlider::sizeHint() const
{
    return minimumSizeHint();
}

QSize CSlider::minimumSizeHint() const
{
    // 60 is the least length along the axis; across it the handle sets the size.
    return d->horizontal ? QSize(60, d->handle->height()) : QSize(d->handle->width(), 60);
}

bool CSlider::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        if (isEnabled()) {
            d->underMouse = true;
            emit hovered();
        }
        break;
    case QEvent::Leave:
        d->underMouse = false;
        emit leaved();
        break;
    case QEvent::EnabledChange:
        if (!isEnabled() && d->underMouse) {
            d->underMouse = false;
            d->updateHoverTick(QPoint(-1, -1));
            emit leaved();
        }
        break;
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
        // On HoverLeave Qt reports (-1, -1), which lies outside the contents and so removes the
        // tick.
        d->updateHoverTick(static_cast<QHoverEvent *>(event)->pos());
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        // Qt shows and hides child widgets with their parent. A handle living in another parent
        // has to follow the slider by hand.
        if (d->handle && d->handle->parentWidget() != this)
            d->handle->setVisible(isVisible());
        break;
    default:
        break;
    }
    return QAbstractSlider::event(event);
}

void CSlider::mousePressEvent(QMouseEvent *event)
{
    if (!d->canPress(event)) {
        event->ignore();
        return;
    }
    event->accept();
    if (d->handle->isHidden())
        d->handle->show();
    const int target = d->clampValue(valueFromPosition(event->pos()));
    if (target == value())
        return;
    // With a popup open, press, change and release run in one go, and no press is kept for a later
    // drag.
    if (QApplication::activePopupWidget()) {
        setSliderDown(true);
        setValue(target);
        setSliderDown(false);
        return;
    }
    if (d->clickMode == 0)
        setSliderDown(true);
    const bool animate = d->animateHandle;
    // The handle has to be under the pointer at once, because the next mouse move may start
    // dragging it. The previous setting is put back below.
    d->animateHandle = false;
    setSliderPosition(target);
    // Without tracking the value stays as it was and sliderChange is not told of a new one, so the
    // handle is placed directly from the slider position.
    if (hasTracking() || d->clickMode == 1)
        triggerAction(QAbstractSlider::SliderMove);
    else
        d->moveHandle(false);
    d->animateHandle = animate;
    // Qt's event does not outlive this handler, so its data is copied for the replay.
    d->pendingPress.reset(new QMouseEvent(event->type(), event->localPos(), event->windowPos(),
                                          event->screenPos(), event->button(), event->buttons(),
                                          event->modifiers()));
    d->pressGlobalRect = globalRect(this);
}

void CSlider::mouseMoveEvent(QMouseEvent *event)
{
    event->ignore();
    if (!d->pendingPress)
        return;
    // Taken out before anything else, so one press is replayed once at most.
    std::unique_ptr<QMouseEvent> press = std::move(d->pendingPress);
    // If the slider has moved or changed size since the press, for instance through a reaction to
    // the new value, the stored point no longer fits and the drag is given up.
    if (globalRect(this) != d->pressGlobalRect)
        return;
    SliderButton *handle = d->handle;
    // Sends the following moves and the release to the handle, even outside its bounds.
    handle->grabMouse();
    const QPoint pressAt = press->globalPos();
    // The press is replayed at its original place, so the filter takes the drag offset from there.
    // The move that follows then carries the handle to the current pointer position.
    QMouseEvent synthPress(QEvent::MouseButtonPress, handle->mapFromGlobal(pressAt), pressAt, press->button(),
                           press->buttons(), press->modifiers());
    QCoreApplication::sendEvent(handle, &synthPress);
    QMouseEvent synthMove(QEvent::MouseMove, handle->mapFromGlobal(event->globalPos()), event->globalPos(),
                          press->button(), press->buttons(), press->modifiers());
    QCoreApplication::sendEvent(handle, &synthMove);
    event->accept();
}

void CSlider::mouseReleaseEvent(QMouseEvent *)
{
    if (d->clickMode == 0)
        setSliderDown(false);
    d->pendingPress.reset();
}

void CSlider::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
    // A key would change the value while the handle stays with the pointer, as sliderChange does
    // not move it during a drag.
    if (d->dragged)
        return;
    QAbstractSlider::keyPressEvent(event);
}

void CSlider::paintEvent(QPaintEvent *)
{
    CPainter context(this);
    const QRect c = contentsRect();
    QRectF groove(c);
    if (d->horizontal) {
        // Centres the groove on whole pixels: contents 21 high and a groove of 4 give 8.5, rounded
        // up to 9.
        groove.setTop(c.top() + std::ceil((c.height() - d->grooveThickness) / 2.0));
        groove.setHeight(d->grooveThickness);
    } else {
        groove.setLeft(c.left() + std::ceil((c.width() - d->grooveThickness) / 2.0));
        groove.setWidth(d->grooveThickness);
    }
    QRectF filled;
    // At the minimum the filled part stays empty. With a single centre tick it is needed there
    // too, reaching from the centre to the handle.
    if (value() != minimum() || d->tickCount == 1) {
        filled = groove;
        // The fill ends at the handle's actual place and not at one computed from the value, so
        // the two agree during an animation as well.
        QWidget *parent = d->handle->parentWidget();
        QRect h = parent == this ? d->handle->geometry()
                                 : QRect(mapFromGlobal(d->handle->mapToGlobal(QPoint(0, 0))), d->handle->size());
        if (!d->handle->isVisible())
            h = QRect(h.center(), QSize(0, 0));
        const QPointF centre = QRectF(h).center();
        if (d->horizontal)
            filled.setRight(centre.x());
        else
            filled.setTop(centre.y());
        // For a groove from 0 to 200 and a handle at 60, the edges become left 100 and right 60.
        // normalized() swaps them into 60 to 100.
        if (d->tickCount == 1) {
            if (d->horizontal)
                filled.setLeft(groove.center().x());
            else
                filled.setBottom(groove.center().y());
            filled = filled.normalized();
        }
    }
    groove = context.alignRect(groove);
    filled = context.alignRect(filled);
    context.painter()->setOpacity(d->disabled->opacity());
    paintTicks(&context, groove, d->grooveColor, filled, d->filledColor);
}

void CSlider::paintTicks(CPainter *painter, const QRectF &groove, const QColor &grooveColor, const QRectF &filled,
                         const QColor &filledColor)
{
    QPainter *p = painter->painter();
    // Without a tick colour of their own the ticks take the colour of the filled part.
    const QColor tickColor = d->tickColor.isValid() ? d->tickColor : filledColor;
    QVector<double> positions;
    const int n = d->tickCount;
    if (n != 0 && !d->tickSize.isEmpty() && (n != -2 || d->hoverTickPos >= 0) && tickColor.isValid()
        && tickColor.alpha() > 0) {
        if (n == -2) {
            positions << qBound(groove.left(), double(d->hoverTickPos), groove.x() + groove.width());
        } else if (n == -1) {
            positions << filled.left() << filled.x() + filled.width();
        } else if (n == 1) {
            positions << groove.center().x();
        } else if (n >= 2) {
            // The inset matches the handle's travel, so ticks line up with handle positions. A
            // groove from 0 to 200, a handle 20 wide and 5 ticks give 10, 55, 100, 145 and 190.
            const double inset = (d->horizontal ? d->handle->width() : d->handle->height()) / 2.0;
            const double start = (d->horizontal ? groove.left() : groove.top()) + inset;
            const double end = (d->horizontal ? groove.x() + groove.width() : groove.y() + groove.height()) - inset;
            for (int i = 0; i < n; ++i)
                positions << start + (end - start) / (n - 1) * i;
        }
    }
    p->setPen(Qt::NoPen);
    p->setBrush(grooveColor.isValid() ? QBrush(grooveColor) : QBrush(Qt::NoBrush));
    drawRoundedRect(p, groove, d->grooveRadius, false);
    // The hover tick goes over the filled part, so it stays visible there; the other ticks go
    // beneath it.
    if (n == -2) {
        d->drawFilledPart(p, groove, filled, filledColor);
        d->drawTicks(painter, groove, tickColor, positions);
    } else {
        d->drawTicks(painter, groove, tickColor, positions);
        d->drawFilledPart(p, groove, filled, filledColor);
    }
}

void CSlider::Private::drawTicks(CPainter *painter, const QRectF &groove, const QColor &color,
                                 const QVector<double> &positions)
{
    if (positions.isEmpty())
        return;
    QPainter *p = painter->painter();
    const double f = painter->devicePixelRatio();
    QRectF tick(0, groove.top() + (groove.height() - tickSize.height()) / 2.0, tickSize.width(), tickSize.height());
    tick = painter->alignRect(tick);
    // Rounded to whole device pixels, and capped at half the height so that the corners cannot
    // overlap vertically.
    const double radius = qMin(tick.height() / 2, std::round(tickRadius * f) / f);
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setPen(Qt::NoPen);
    p->setBrush(color);
    for (double x : positions) {
        // Snaps the tick to device pixels. At a ratio of 1.5, a tick 4 wide at 55 starts at 53,
        // which is 79.5 device pixels; that rounds to 80 and gives about 53.33.
        tick.moveLeft(std::round(f * (x - tickSize.width() / 2.0)) / f);
        drawRoundedRect(p, tick, radius, false);
    }
    p->restore();
}

void CSlider::Private::drawFilledPart(QPainter *p, const QRectF &groove, const QRectF &filled, const QColor &color)
{
    if (filled.isEmpty())
        return;
    CornerRadii radii(grooveRadius);
    // With the centre at 100, a fill from 60 to 100 rounds its left end and one from 100 to 150
    // its right. The slack of one pixel keeps a slightly shifted left edge from counting as the
    // left half.
    if (tickCount == 1 && grooveRadius > 0 && !tickSize.isEmpty()) {
        // The end at the centre tick stays square.
        if (filled.left() < groove.center().x() - 1)
            radii = CornerRadii(grooveRadius, 0, 0, grooveRadius);
        else
            radii = CornerRadii(0, grooveRadius, grooveRadius, 0);
    }
    p->setPen(Qt::NoPen);
    p->setBrush(color.isValid() ? QBrush(color) : QBrush(Qt::NoBrush));
    drawRoundedRectCorners(p, filled, radii, false);
}

void CSlider::resizeEvent(QResizeEvent *event)
{
    QAbstractSlider::resizeEvent(event);
    // A running animation is restarted towards the new target; otherwise the handle jumps. The
    // state is read before placeButton stops the animation.
    d->moveHandle(d->handle->geometryAnimation()->isRunning());
}

void CSlider::sliderChange(SliderChange change)
{
    switch (change) {
    case SliderRangeChange:
        d->moveHandle(true);
        break;
    case SliderOrientationChange:
        d->horizontal = orientation() == Qt::Horizontal;
        d->moveHandle(false);
        break;
    case SliderValueChange:
        // During a drag the filter has the handle in hand, and a second move from here could
        // animate against it.
        if (!d->dragged)
            d->moveHandle(true);
        break;
    default:
        break;
    }
    QAbstractSlider::sliderChange(change);
}

void setSliderValueSilently(QAbstractSlider *slider, int value)
{
    if (!slider)
        return;
    if (slider->value() != value) {
        // Blocking silences the signals but not the virtual sliderChange, so a CSlider still moves
        // its handle. The earlier blocking state is restored, in case the caller had already
        // blocked the slider.
        const bool blocked = slider->blockSignals(true);
        slider->setValue(value);
        slider->blockSignals(blocked);
    }
    slider->update();
}
