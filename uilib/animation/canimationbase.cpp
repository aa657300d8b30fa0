/*
 * Carries a value from a start to a target through one QVariantAnimation and hands each step to
 * the subclass through applyValue. animateTo runs the animation only for a visible widget and
 * otherwise applies the target at once. A fresh run uses the stored duration, so subclasses call
 * setDuration first.
 */
#include "uilib/animation/canimationbase.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

struct CAnimationBase::Private
{
    QPointer<QWidget> widget;
    QVariantAnimation *animation = nullptr;
    int duration = 0;
};

CAnimationBase::CAnimationBase(QWidget *widget)
    : QObject(widget), d(new Private)
{
    d->widget = widget;
    d->animation = new QVariantAnimation(this);
    d->animation->setEasingCurve(QEasingCurve::InOutQuad);
    // Changing the start value or time of a stopped animation can also emit valueChanged; the
    // state test keeps such values away from the widget.
    connect(d->animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (d->animation->state() == QAbstractAnimation::Running)
            applyValue(value);
    });
    connect(d->animation, &QAbstractAnimation::finished, this, &CAnimationBase::finished);
}

CAnimationBase::~CAnimationBase() = default;

bool CAnimationBase::isRunning() const
{
    return d->animation->state() == QAbstractAnimation::Running;
}

void CAnimationBase::stop()
{
    d->animation->stop();
}

QWidget *CAnimationBase::widget() const
{
    return d->widget;
}

QVariantAnimation *CAnimationBase::animation() const
{
    return d->animation;
}

void CAnimationBase::setDuration(int duration)
{
    d->duration = duration;
}

int CAnimationBase::duration() const
{
    return d->duration;
}

void CAnimationBase::animateTo(const QVariant &from, const QVariant &to, bool animate, bool wait)
{
    QVariantAnimation *animation = d->animation;
    // With no distance to cover, nothing is applied and finished is not emitted.
    if (from == to) {
        if (isRunning())
            animation->stop();
        return;
    }
    if (d->widget && d->widget->isVisible() && animate) {
        int duration = d->duration;
        // A 200 ms run retargeted at 150 ms leaves 50 ms for the new run; the stored duration is
        // ignored.
        if (isRunning()) {
            duration = animation->duration() - animation->currentTime();
            animation->stop();
        }
        animation->setStartValue(from);
        animation->setCurrentTime(0);
        animation->setDuration(qMax(0, duration));
        animation->setEndValue(to);
        animation->start();
        if (wait) {
            // Handling events may delete this object along with its animation, so the loop asks
            // the guard and touches no member.
            QPointer<QVariantAnimation> guard(animation);
            while (guard && guard->state() != QAbstractAnimation::Stopped)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
        }
        return;
    }
    if (isRunning())
        animation->stop();
    applyValue(to);
}
