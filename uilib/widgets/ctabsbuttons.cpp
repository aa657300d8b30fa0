/*
 * Draws a selection bar over a row of buttons and slides it to the checked one. The widget is an
 * overlay that covers its parent, and an event filter keeps it in step with the sizes of the
 * parent and the buttons. updateBar() reads the checked button's geometry and sends the left and
 * right edges there as two separate animations; each new value schedules a repaint, and
 * paintEvent() draws the bar between the two current edges.
 */
#include "uilib/widgets/ctabsbuttons.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

#include <cmath>

#include "uilib/animation/canimationinactive.h"
#include "uilib/paint/cpainter.h"
#include "uilib/paint/paintprimitives.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"

struct CTabsButtons::Private
{
    // 0 draws a strip of barHeight along the bottom; any other value makes the bar as tall as the
    // checked button.
    int barMode = 0;
    int barRadius = 3;
    int barHeight = 3;
    // Centre of the button at the last updateBar(), compared with the new one to find the
    // direction of travel.
    int lastCentre = 0;
    QColor color;
    // Becomes null if the group is destroyed first; updateBar() and paintEvent() then do nothing.
    QPointer<CButtonGroup> group;
    QVariantAnimation *left = nullptr;
    QVariantAnimation *right = nullptr;
    CAnimationInactive *disabled = nullptr;
};

namespace {

void runEdge(QVariantAnimation *edge, int target, bool animated, bool fast)
{
    if (!animated) {
        edge->stop();
        edge->setCurrentTime(0);
        edge->setStartValue(target);
        // A stopped animation reports its start value only once told so.
        edge->setEndValue(target);
        return;
    }
    // Read before the rewind below, which would change it. A move from 0 to 100 that is caught at
    // 60 and sent to 200 thus goes on from 60 without a jump.
    const QVariant current = edge->currentValue();
    edge->stop();
    edge->setCurrentTime(0);
    edge->setStartValue(current.isValid() ? current : QVariant(target));
    edge->setEndValue(target);
    // The leading edge arrives in 150 ms and the other in 400 ms, so the bar stretches towards the
    // target and then shrinks to the button's width.
    edge->setDuration(fast ? 150 : 400);
    edge->setEasingCurve(QEasingCurve::OutCubic);
    edge->start();
}

int edgeValue(const QVariantAnimation *edge)
{
    return edge->currentValue().toInt();
}

} // namespace

CTabsButtons::CTabsButtons(QWidget *parent, CButtonGroup *group, int barMode)
    : QWidget(parent), d(new Private)
{
    d->barMode = barMode;
    d->group = group;
    // The overlay covers the parent, so without this it would take the clicks meant for the
    // buttons.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    d->left = new QVariantAnimation(this);
    d->right = new QVariantAnimation(this);
    for (QVariantAnimation *edge : {d->left, d->right}) {
        edge->setStartValue(0);
        edge->setEndValue(0);
        connect(edge, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }
    d->disabled = new CAnimationInactive(1, this);
    d->disabled->setWidget(this);
    if (parent)
        parent->installEventFilter(this);
    if (group) {
        for (const QPointer<CButton> &button : group->buttons())
            if (button)
                button->installEventFilter(this);
        group->setSelectionBar(this);
    }
    move(0, 0);
    if (parent)
        resize(parent->size());
    updateBar(false);
}

CTabsButtons::~CTabsButtons()
{
    delete d;
}

void CTabsButtons::setBarRadius(int radius)
{
    if (radius == d->barRadius)
        return;
    d->barRadius = radius;
    update();
}

void CTabsButtons::setBarHeight(int height)
{
    if (height == d->barHeight)
        return;
    d->barHeight = height;
    update();
}

void CTabsButtons::setColor(const QColor &color)
{
    if (color == d->color)
        return;
    d->color = color;
    update();
}

int CTabsButtons::leftEdge() const
{
    return edgeValue(d->left);
}

int CTabsButtons::rightEdge() const
{
    return edgeValue(d->right);
}

QVariantAnimation *CTabsButtons::leftEdgeAnimation() const
{
    return d->left;
}

QVariantAnimation *CTabsButtons::rightEdgeAnimation() const
{
    return d->right;
}

void CTabsButtons::updateBar(bool animated)
{
    CButton *button = d->group ? d->group->checkedButton() : nullptr;
    // With nothing checked the edges keep their last targets, and paintEvent() draws no bar.
    if (!button)
        return;
    const QRect g = button->geometry();
    const int left = g.left();
    // One past the last pixel, unlike QRect::right(), so right minus left is the full width.
    const int right = left + g.width();
    const int centre = left + g.width() / 2;
    // Going from a button at 0 to one at 80, both 80 wide, the centre moves from 40 to 120: the
    // right edge is fast and the left one slow. An unchanged centre counts as moving left.
    const bool movingRight = d->lastCentre < centre;
    d->lastCentre = centre;
    // The edge on the side of travel leads, the other follows.
    runEdge(d->left, left, animated, !movingRight);
    runEdge(d->right, right, animated, movingRight);
    update();
}

bool CTabsButtons::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == parentWidget()) {
            move(0, 0);
            resize(parentWidget()->size());
            // A resize places the bar at once; sliding would make it lag behind the layout.
            updateBar(false);
        } else {
            updateBar(false);
        }
    }
    // The filter only observes; the parent and the buttons still get their events.
    return false;
}

void CTabsButtons::paintEvent(QPaintEvent *)
{
    CButton *button = d->group ? d->group->checkedButton() : nullptr;
    if (!button)
        return;
    const int a = edgeValue(d->left);
    const int b = edgeValue(d->right);
    const QRect c = contentsRect();
    int top = 0;
    int height = 0;
    if (d->barMode != 0) {
        top = button->geometry().top();
        height = button->height();
    } else {
        // Twice as tall, the lower half clipped: only the upper corners are rounded.
        top = c.bottom() + 1 - d->barHeight;
        // With a contents height of 40 from 0 and a barHeight of 3, bottom() is 39, so top is 37
        // and the rectangle runs to 43, while the clip ends at 40.
        height = 2 * d->barHeight;
    }
    // The edges move independently, so they are ordered here to keep the width from going
    // negative.
    QRectF bar(qMin(a, b), top, qMax(a, b) - qMin(a, b), height);
    CPainter context(this);
    const double ratio = context.devicePixelRatio();
    if (!isWholeRatio(ratio)) {
        // Rounds each edge to a whole device pixel: at a ratio of 1.25, 37 becomes 46.25 device
        // pixels, is rounded to 46 and returns as 36.8.
        const auto snap = [ratio](double v) { return std::round(v * ratio) / ratio; };
        bar = QRectF(QPointF(snap(bar.left()), snap(bar.top())),
                     QPointF(snap(bar.x() + bar.width()), snap(bar.y() + bar.height())));
    }
    QPainter *p = context.painter();
    p->setClipRect(c);
    p->setPen(Qt::NoPen);
    // Until a valid colour is set there is neither pen nor brush, so the bar stays invisible.
    p->setBrush(d->color.isValid() ? QBrush(d->color) : QBrush(Qt::NoBrush));
    p->setOpacity(d->disabled->opacity());
    drawRoundedRect(p, bar, d->barRadius, false);
}
