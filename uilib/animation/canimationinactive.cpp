/*
 * Turns a widget's disabled state into a progress value that dims its opacity. A state change goes
 * through runState to the shared animator, which writes the progress property; the setter stores
 * it, requests a repaint and emits the change. The state comes from the owner or, when watching is
 * on, from the widget's EnabledChange events. Subclasses reuse the animator, runState and
 * writeProgress for states of their own.
 */
#include "uilib/animation/canimationinactive.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "uilib/animation/canimateionprop.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

namespace {
// Must match the Q_PROPERTY name, since the animator finds the property by this string.
const char *const disabledName = "disabledProgress";
}

struct CAnimationInactive::Private
{
    int watchMode = 0;
    QPointer<QWidget> widget;
    CAnimateionProp *animator = nullptr;
    bool animationEnabled = true;
    bool disabled = false;
    bool ownerFactor = false;
    double factor = 0;
    double disabledProgress = 0;
};

CAnimationInactive::CAnimationInactive(int watchMode, QObject *parent)
    : QObject(parent), CDrawable(-1), d(new Private)
{
    d->watchMode = watchMode;
    d->animator = new CAnimateionProp(this);
    // Called directly rather than through the virtual applyStyle: the subclass part does not exist
    // yet and configures its own states later.
    applyInactiveStyle();
}

CAnimationInactive::~CAnimationInactive()
{
    delete d;
}

int CAnimationInactive::watchMode() const
{
    return d->watchMode;
}

void CAnimationInactive::setWidget(QWidget *widget)
{
    if (d->widget)
        d->widget->removeEventFilter(this);
    d->widget = widget;
    if (!widget)
        return;
    if (d->watchMode != 0)
        widget->installEventFilter(this);
    // The state is taken over once here in every mode; later changes are followed only when the
    // event filter is installed.
    followEnabledState();
}

QWidget *CAnimationInactive::widget() const
{
    return d->widget;
}

void CAnimationInactive::followEnabledState()
{
    // Needs a live widget: setWidget has tested it, and eventFilter gets here only when the
    // watched object is that widget.
    QWidget *w = d->widget;
    const bool disabled = !w->isEnabled();
    if (disabled == d->disabled)
        return;
    d->disabled = disabled;
    // A hidden widget shows its new look at once.
    runState(disabledName, disabled, w->isVisible());
}

void CAnimationInactive::setDisabled(bool disabled, bool animate)
{
    // A repeated state is dropped, so asking again with animate false does not cut short a run
    // already under way.
    if (disabled == d->disabled)
        return;
    d->disabled = disabled;
    runState(disabledName, disabled, animate);
}

bool CAnimationInactive::isDisabled() const
{
    return d->disabled;
}

void CAnimationInactive::setAnimationEnabled(bool enabled)
{
    d->animationEnabled = enabled;
}

bool CAnimationInactive::isAnimationEnabled() const
{
    return d->animationEnabled;
}

void CAnimationInactive::setDisabledOpacityFactor(double factor)
{
    d->factor = factor;
    d->ownerFactor = true;
    if (d->widget)
        d->widget->update();
}

double CAnimationInactive::disabledOpacityFactor() const
{
    return d->factor;
}

double CAnimationInactive::opacity() const
{
    // With a factor of 0.6 and a progress of 0.5 the opacity is 0.7; at progress 0 it is 1
    // whatever the factor.
    return 1.0 - d->factor * d->disabledProgress;
}

double CAnimationInactive::disabledProgress() const
{
    return d->disabledProgress;
}

void CAnimationInactive::setDisabledProgress(double progress)
{
    if (writeProgress(d->disabledProgress, progress))
        emit disabledProgressChanged(progress);
}

bool CAnimationInactive::hasDisabledProgress() const
{
    return qAbs(d->disabledProgress) > 1e-12;
}

void CAnimationInactive::applyStyle()
{
    applyInactiveStyle();
}

void CAnimationInactive::applyInactiveStyle()
{
    // Without a current style the factor and timing stay as they are until applyStyle is called
    // with one present.
    Cpalette *theme = CStyle::current();
    if (!theme)
        return;
    if (!d->ownerFactor)
        d->factor = theme->disabledOpacity(0);
    d->animator->configure(this, disabledName, theme->animationParams(0));
}

CAnimateionProp *CAnimationInactive::animator() const
{
    return d->animator;
}

bool CAnimationInactive::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->widget && d->watchMode != 0 && event->type() == QEvent::EnabledChange)
        followEnabledState();
    // The base returns false, so the widget still receives the event.
    return QObject::eventFilter(watched, event);
}

void CAnimationInactive::runState(const char *property, bool on, bool animate)
{
    d->animator->run(property, on ? CAnimateionProp::End : CAnimateionProp::Start, animate && d->animationEnabled);
}

bool CAnimationInactive::writeProgress(double &stored, double value)
{
    // The comparison is relative: against a stored 0 only an exact 0 is equal, so even the
    // smallest first step counts as a change.
    if (qFuzzyCompare(value, stored))
        return false;
    stored = value;
    if (d->widget)
        d->widget->update();
    return true;
}
