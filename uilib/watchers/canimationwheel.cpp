/*
 * Turns wheel events on a viewport into timed scrolling. eventFilter() scales each event, queues
 * it as an impulse and starts the timer; step() then adds up the shares of all queued impulses,
 * drops the finished ones and sends the sum as one synthetic wheel event to a scroll bar. The two
 * sides share the queue, the latest event and the step counters. When the queue runs empty the
 * timer stops, and the next wheel event begins a new glide.
 */
#include "uilib/watchers/canimationwheel.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDateTime>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <QtMath>

#include <memory>

namespace {

struct Impulse
{
    double delta;
    int stepsLeft;
};

// The single-axis delta and orientation of a wheel event: the larger axis wins.
Qt::Orientation orientationOf(const QWheelEvent &event)
{
    const QPoint angle = event.angleDelta();
    return qAbs(angle.x()) > qAbs(angle.y()) ? Qt::Horizontal : Qt::Vertical;
}

int deltaOf(const QWheelEvent &event)
{
    const QPoint angle = event.angleDelta();
    return orientationOf(event) == Qt::Horizontal ? angle.x() : angle.y();
}

bool usable(const QScrollBar *bar)
{
    // A bar whose maximum is 0 is passed over, so that the other axis can take the turn.
    return bar && bar->maximum() >= 1;
}

} // namespace

struct CAnimationWheel::Private
{
    QWidget *viewport = nullptr;
    QPointer<QScrollBar> horizontal;
    QPointer<QScrollBar> vertical;
    std::unique_ptr<QWheelEvent> lastEvent;
    QTimer *timer = nullptr;
    qint64 previousStep = -1; // time of the previous step, -1 when idle
    int stepsPerTick = 1;
    int updateRate = 120;
    int duration = 200;
    bool orientationSwapped = false;
    double acceleration = 2.5;
    double stepRatio = 1.0;
    int stepsPerImpulse = 0;
    QList<Impulse> queue;
    QList<qint64> times; // wheel events of the last 500 ms
    std::function<qint64()> clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
};

CAnimationWheel::CAnimationWheel(QAbstractScrollArea *area)
    : CAnimationWheel(area->viewport(), area->horizontalScrollBar(), area->verticalScrollBar())
{
}

CAnimationWheel::CAnimationWheel(QWidget *viewport, QScrollBar *horizontal, QScrollBar *vertical)
    : QObject(viewport)
    , d(new Private)
{
    d->viewport = viewport;
    d->horizontal = horizontal;
    d->vertical = vertical;
    // Scroll bars multiply a wheel delta by wheelScrollLines() again, so this ratio cancels that
    // factor; with 3 lines a notch of 120 becomes 40.
    d->stepRatio = 1.0 / QApplication::wheelScrollLines();
    d->timer = new QTimer(this);
    viewport->installEventFilter(this);
    connect(d->timer, &QTimer::timeout, this, &CAnimationWheel::step);
}

CAnimationWheel::~CAnimationWheel()
{
    if (d->timer->isActive()) {
        d->timer->stop();
        d->queue.clear();
    }
    delete d;
}

void CAnimationWheel::setOrientationSwapped(bool swapped)
{
    d->orientationSwapped = swapped;
}

void CAnimationWheel::setClock(std::function<qint64()> clock)
{
    d->clock = std::move(clock);
}

bool CAnimationWheel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != d->viewport || event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);

    auto *wheel = static_cast<QWheelEvent *>(event);
    const qint64 now = d->clock();
    d->times.append(now);
    while (now - d->times.first() > 500)
        d->times.removeFirst();
    // Fifteen events within the window give the full boost. A lone notch scaled to 40 becomes 40 +
    // 2.5 * 40 / 15, about 46.7; at full ratio it becomes 140.
    const double ratio = qMin(d->times.size() / 15.0, 1.0);

    // The original event ends with this call, while step() still needs its position, buttons,
    // modifiers and axis.
    d->lastEvent.reset(new QWheelEvent(*wheel));
    // 200 ms at 120 steps per second make 24 steps.
    d->stepsPerImpulse = d->duration * d->updateRate / 1000;

    double delta = deltaOf(*wheel) * d->stepRatio;
    if (d->acceleration > 0)
        delta += d->acceleration * delta * ratio;

    if (d->queue.isEmpty()) {
        d->previousStep = -1;
        d->stepsPerTick = 1;
    }
    d->queue.append({delta, d->stepsPerImpulse});
    d->timer->start(1000 / d->updateRate);

    event->accept();
    return true;
}

void CAnimationWheel::step()
{
    if (!d->lastEvent) {
        d->queue.clear();
        d->timer->stop();
        return;
    }

    // Catch up when the event loop fell behind, so that a glide ends in time.
    const qint64 now = d->clock();
    if (d->previousStep < 0) {
        d->stepsPerTick = 1;
    } else {
        const qint64 elapsed = now - d->previousStep;
        // A gap of 100 ms gives 4 * 3 = 12 steps per tick. The factor multiplies and lasts for the
        // rest of the glide, but 24 steps or more finish every queued impulse in one tick, so it
        // cannot keep growing.
        if (elapsed > 32)
            d->stepsPerTick = 4 * int(qMin<qint64>(elapsed / 32, 16)) * d->stepsPerTick;
    }

    // Each impulse spends its delta along a raised cosine over its steps.
    double sum = 0;
    const int n = d->stepsPerImpulse;
    const int m = n / 2;
    for (int i = 0; i < d->stepsPerTick; ++i) {
        for (Impulse &impulse : d->queue) {
            // With n = 24 and m = 12, x falls from 12 to 0 and climbs to 11 again, so the share
            // starts at 0, peaks at 1/12 of the delta and fades. The 24 shares add up to the whole
            // delta. A finished impulse has x = 12 and adds 0, so extra catch-up steps do not
            // overshoot.
            const int x = qAbs(n - impulse.stepsLeft - m);
            sum += impulse.delta * (qCos(x * M_PI / m) + 1) / (2 * m);
            if (impulse.stepsLeft > 0)
                --impulse.stepsLeft;
        }
    }
    while (!d->queue.isEmpty() && d->queue.first().stepsLeft == 0)
        d->queue.removeFirst();

    Qt::Orientation orientation = orientationOf(*d->lastEvent);
    if (d->orientationSwapped)
        orientation = orientation == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;

    QScrollBar *target = nullptr;
    if (orientation == Qt::Horizontal) {
        if (usable(d->horizontal)) {
            target = d->horizontal;
        } else if (usable(d->vertical)) {
            target = d->vertical;
            orientation = Qt::Vertical;
        }
    } else {
        if (usable(d->vertical)) {
            target = d->vertical;
        } else if (usable(d->horizontal)) {
            target = d->horizontal;
            orientation = Qt::Horizontal;
        }
    }

    if (target) {
        const int delta = qRound(sum);
        const QPoint angle = orientation == Qt::Horizontal ? QPoint(delta, 0) : QPoint(0, delta);
        // Sent to the bar and not to the viewport, where this filter would queue it as a new
        // impulse.
        QWheelEvent wheel(d->lastEvent->position(), d->lastEvent->globalPosition(), QPoint(),
                          angle, d->lastEvent->buttons(), d->lastEvent->modifiers(),
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &wheel);
    }

    if (d->queue.isEmpty()) {
        d->timer->stop();
        // Forgetting the time keeps the idle gap before the next glide from being taken for a
        // delay.
        d->previousStep = -1;
    } else {
        d->previousStep = now;
    }
}
