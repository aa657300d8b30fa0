/*
 * Finds the opacity a widget has now, starts a fade from there, and writes each step back with
 * setWidgetOpacity.
 */
#include "uilib/animation/canimationshow.h"

#include <QWidget>

#include "uilib/animation/widgetopacity_p.h"
#include "uilib/effects/copacityeffect.h"

CAnimationShow::CAnimationShow(QWidget *widget)
    : CAnimationBase(widget)
{
}

void CAnimationShow::animateOpacity(double target, bool animate, int duration, bool wait)
{
    QWidget *w = widget();
    if (!w)
        return;
    setDuration(duration);
    double from = 1.0;
    if (w->isWindow()) {
        from = w->windowOpacity();
    } else if (auto *effect = qobject_cast<COpacityEffect *>(w->graphicsEffect())) {
        from = effect->opacity();
    } else if (w->graphicsEffect()) {
        // Another kind of effect: it cannot fade, so no animation.
        from = w->isVisible() ? 1.0 : 0.0;
        animate = false;
    } else {
        // Without any effect the start follows visibility: 1 for a visible widget, 0 for a hidden
        // one. A hidden widget then takes the target at once, as animateTo animates visible
        // widgets only.
        from = w->isVisible() ? 1.0 : 0.0;
        (new COpacityEffect(w))->setOpacity(from);
    }
    animateTo(from, target, animate, wait);
}

void CAnimationShow::applyValue(const QVariant &value)
{
    QWidget *w = widget();
    if (!w)
        return;
    const double x = value.toDouble();
    setWidgetOpacity(w, x);
    if (qFuzzyIsNull(x))
        w->hide();
}
