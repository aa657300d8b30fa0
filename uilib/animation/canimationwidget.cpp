/*
 * Adds hovered, pressed and checked states to the disabled state of the base, each as a flag plus
 * a progress value. A state setter flips the flag at once and asks the base's animator to run the
 * matching property; the progress setters store each step, repaint and emit. In watch mode 2 the
 * event filter drives hover and checked from the widget's events, while pressed is left to
 * callers. Timing comes from the theme unless the owner has supplied its own.
 */
#include "uilib/animation/canimationwidget.h"

#include <QEvent>
#include <QWidget>

#include "uilib/animation/canimateionprop.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

namespace {
// These strings select the animated property and are kept by pointer in the animator, so they must
// stay literals.
const char *const hoveredName = "hoveredProgress";
const char *const pressedName = "pressedProgress";
const char *const checkedName = "checkedProgress";
} // namespace

struct CAnimationWidget::Private
{
    bool hovered = false;
    bool pressed = false;
    bool checked = false;
    // Set once the owner supplies timing for hover or checked; nothing here clears them, so theme
    // changes leave that timing alone.
    bool ownerHover = false;
    bool ownerCheck = false;
    double hoveredProgress = 0;
    double pressedProgress = 0;
    double checkedProgress = 0;
};

CAnimationWidget::CAnimationWidget(int watchMode, QObject *parent)
    : CAnimationInactive(watchMode, parent), d(new Private)
{
    // The base constructor has created the animator but configured only the disabled state; the
    // three states here are added now.
    applyWidgetStyle();
}

CAnimationWidget::~CAnimationWidget()
{
    delete d;
}

void CAnimationWidget::setHovered(bool hovered, bool animate)
{
    // The flag changes before the progress does, so isHovered gives the new state while the look
    // is still on its way. A repeated state starts no new run.
    if (hovered == d->hovered)
        return;
    d->hovered = hovered;
    runState(hoveredName, hovered, animate);
}

void CAnimationWidget::setPressed(bool pressed, bool animate)
{
    if (pressed == d->pressed)
        return;
    d->pressed = pressed;
    runState(pressedName, pressed, animate);
}

void CAnimationWidget::setChecked(bool checked, bool animate)
{
    if (checked == d->checked)
        return;
    d->checked = checked;
    runState(checkedName, checked, animate);
}

bool CAnimationWidget::isHovered() const
{
    return d->hovered;
}

bool CAnimationWidget::isPressed() const
{
    return d->pressed;
}

bool CAnimationWidget::isChecked() const
{
    return d->checked;
}

double CAnimationWidget::hoveredProgress() const
{
    return d->hoveredProgress;
}

double CAnimationWidget::pressedProgress() const
{
    return d->pressedProgress;
}

double CAnimationWidget::checkedProgress() const
{
    return d->checkedProgress;
}

void CAnimationWidget::setHoveredProgress(double progress)
{
    // The signal follows the repaint request and is skipped for a value that did not really
    // change.
    if (writeProgress(d->hoveredProgress, progress))
        emit hoveredProgressChanged(progress);
}

void CAnimationWidget::setPressedProgress(double progress)
{
    if (writeProgress(d->pressedProgress, progress))
        emit pressedProgressChanged(progress);
}

void CAnimationWidget::setCheckedProgress(double progress)
{
    if (writeProgress(d->checkedProgress, progress))
        emit checkedProgressChanged(progress);
}

bool CAnimationWidget::hasHoveredProgress() const
{
    // Rounding leftovers up to 1e-12 count as no hover at all.
    return qAbs(d->hoveredProgress) > 1e-12;
}

bool CAnimationWidget::hasPressedProgress() const
{
    return qAbs(d->pressedProgress) > 1e-12;
}

void CAnimationWidget::setHoverAnimationParams(const AnimationParams &params)
{
    // The flag is set even if no theme is current, so a theme arriving later does not replace
    // these values.
    d->ownerHover = true;
    animator()->configure(this, hoveredName, params);
}

void CAnimationWidget::setCheckAnimationParams(const AnimationParams &params)
{
    d->ownerCheck = true;
    animator()->configure(this, checkedName, params);
}

void CAnimationWidget::applyStyle()
{
    // The base refreshes the disabled state only, so both calls are needed to cover all four.
    CAnimationInactive::applyStyle();
    applyWidgetStyle();
}

void CAnimationWidget::applyWidgetStyle()
{
    Cpalette *theme = CStyle::current();
    if (!theme)
        return;
    if (!d->ownerHover)
        animator()->configure(this, hoveredName, theme->animationParams(1));
    // Pressed has no owner flag and takes the theme's timing on every style change.
    animator()->configure(this, pressedName, theme->animationParams(2));
    if (!d->ownerCheck)
        animator()->configure(this, checkedName, theme->animationParams(3));
}

bool CAnimationWidget::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *w = widget();
    // widget() is null once the widget is destroyed; modes 0 and 1 skip this block and leave hover
    // and checked to the owner.
    if (watched == w && w && watchMode() == 2) {
        const bool animate = isAnimationEnabled();
        switch (event->type()) {
        case QEvent::FocusIn:
            // In this mode checked stands for keyboard focus.
            setChecked(true, animate);
            break;
        case QEvent::FocusOut:
            setChecked(false, animate);
            break;
        case QEvent::Enter:
            // Entering a disabled widget gives hovered false, so it does not light up under the
            // pointer.
            setHovered(w->isEnabled(), animate);
            break;
        case QEvent::Leave:
            setHovered(false, animate);
            break;
        default:
            break;
        }
    }
    // Events handled above go on to the base as well, which follows EnabledChange and lets the
    // widget receive them.
    return CAnimationInactive::eventFilter(watched, event);
}
