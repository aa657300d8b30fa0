/*
 * Shows and hides a widget by running a progress value and turning it into opacity.
 * setVisibleAnimated creates the animator on first need and plays it towards one end; each
 * progressChanged reaches applyProgress, which sets the opacity and decides visibility. The event
 * filter covers the other direction, bringing progress back to the start when the widget is hidden
 * by other code. The started and finished signals bracket the run for the opacity effect.
 */
#include "uilib/animation/canimationshow2.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "uilib/animation/widgetopacity_p.h"
#include "uilib/effects/copacityeffect.h"

namespace {

// For a child this ignores hidden ancestors: a child not hidden itself counts as visible even
// while its dialog is closed.
bool visibleToParent(const QWidget *w)
{
    return w->parentWidget() ? w->isVisibleTo(w->parentWidget()) : w->isVisible();
}

AnimationParams visibilityParams()
{
    return AnimationParams(QEasingCurve::OutCubic, 250, QEasingCurve::InCubic, 250, 0.0, 1.0);
}

} // namespace

struct CAnimationShow2::Private
{
    QPointer<QWidget> widget;
    QPointer<VisibilityAnimator> animator;
};

CAnimationShow2::CAnimationShow2(QWidget *widget)
    : d(new Private)
{
    d->widget = widget;
}

CAnimationShow2::~CAnimationShow2()
{
    // The animator is a child of the widget, but its finished handler captures this object, so it
    // must not outlive it. If the widget went first, the QPointer is null and the delete does
    // nothing.
    delete d->animator.data();
}

void CAnimationShow2::showFinished()
{
}

void CAnimationShow2::showAnimated()
{
    setVisibleAnimated(true, true);
}

void CAnimationShow2::hideAnimated()
{
    setVisibleAnimated(false, true);
}

CAnimationShow2::VisibilityAnimator *CAnimationShow2::visibilityAnimator() const
{
    return d->animator;
}

void CAnimationShow2::ensureAnimator()
{
    if (d->animator || !d->widget)
        return;
    auto *animator = new VisibilityAnimator(d->widget);
    d->animator = animator;
    QPointer<QWidget> widget = d->widget;
    QObject::connect(animator, &CAnimationProgress::started, animator, [widget](CAnimateionProp::Pos) {
        // The effect is looked up at each signal instead of being captured, since the widget's
        // effect can be replaced between runs.
        if (widget)
            if (auto *effect = qobject_cast<COpacityEffect *>(widget->graphicsEffect()))
                effect->beginAnimation();
    });
    QObject::connect(animator, &CAnimationProgress::finished, animator, [this, widget](CAnimateionProp::Pos pos) {
        if (widget)
            if (auto *effect = qobject_cast<COpacityEffect *>(widget->graphicsEffect()))
                effect->endAnimation();
        if (pos == CAnimateionProp::End)
            showFinished();
    });
}

void CAnimationShow2::setVisibleAnimated(bool visible, bool animate)
{
    // A change without animation does not create an animator; if none exists, plain setVisible
    // below is enough. Once there is one, such changes go through it too, so that its progress
    // keeps matching the visibility.
    if (animate)
        ensureAnimator();
    const CAnimateionProp::Pos target = visible ? CAnimateionProp::End : CAnimateionProp::Start;
    if (VisibilityAnimator *animator = d->animator) {
        if (!animate) {
            animator->run(target, false);
            return;
        }
        animator->play(target);
        // 0.001 is not zero to qFuzzyIsNull, so applyProgress shows the widget right now, almost
        // transparent, instead of at the first animation step.
        if (visible && d->widget && !visibleToParent(d->widget))
            animator->setProgress(0.001);
        return;
    }
    if (d->widget)
        d->widget->setVisible(visible);
}

void CAnimationShow2::setSlideEdge(int edge, int distance)
{
    // Building the animator already gives a plain child its opacity effect, so the last branch
    // serves a widget that has lost it since. A widget with another kind of effect gets no slide.
    ensureAnimator();
    QWidget *w = d->widget;
    if (!w || w->isWindow())
        return;
    if (auto *effect = qobject_cast<COpacityEffect *>(w->graphicsEffect())) {
        effect->setSlideEdge(edge, distance);
    } else if (!w->graphicsEffect()) {
        auto *effect = new COpacityEffect(w);
        effect->setOpacity(visibleToParent(w) ? 1.0 : 0.0);
        effect->setSlideEdge(edge, distance);
    }
}

CAnimationShow2::VisibilityAnimator::VisibilityAnimator(QWidget *widget)
    : CAnimationProgress(widget, visibilityParams()), m_widget(widget)
{
    if (widget)
        widget->installEventFilter(this);
    // Progress is matched to a fully opaque widget before applyProgress is connected, so this
    // first jump does not touch the widget.
    if (qFuzzyCompare(currentOpacity(widget), 1.0))
        complete();
    connect(this, &CAnimationProgress::progressChanged, this, &VisibilityAnimator::applyProgress);
}

double CAnimationShow2::VisibilityAnimator::currentOpacity(QWidget *widget)
{
    if (!widget)
        return 1.0;
    double opacity = 1.0;
    if (widget->isWindow()) {
        opacity = widget->windowOpacity();
    } else if (auto *effect = qobject_cast<COpacityEffect *>(widget->graphicsEffect())) {
        opacity = effect->opacity();
    } else if (!widget->graphicsEffect()) {
        opacity = visibleToParent(widget) ? 1.0 : 0.0;
        (new COpacityEffect(widget))->setOpacity(opacity);
    }
    // A value outside 0 to 1, such as -1, counts as fully opaque.
    return (opacity < 0.0 || opacity > 1.0) ? 1.0 : opacity;
}

void CAnimationShow2::VisibilityAnimator::applyProgress(double progress)
{
    QWidget *w = m_widget;
    if (!w)
        return;
    // Timing set later may use a curve that overshoots; a progress of 1.1 is applied as 1.
    const double a = qBound(0.0, progress, 1.0);
    setWidgetOpacity(w, a);
    if (qFuzzyIsNull(a)) {
        // At 0 only a show that is under way keeps the widget up.
        w->setVisible(isRunning() && destination() == CAnimateionProp::End);
    } else if (!visibleToParent(w)) {
        w->show();
    }
}

bool CAnimationShow2::VisibilityAnimator::eventFilter(QObject *watched, QEvent *event)
{
    // Hiding by other code resets progress, so the next animated show starts from 0. A hide made
    // by applyProgress passes here too; progress is then already 0, setProgress emits nothing and
    // the loop ends.
    if (watched == m_widget && event->type() == QEvent::HideToParent)
        run(CAnimateionProp::Start, false);
    return CAnimationProgress::eventFilter(watched, event);
}
