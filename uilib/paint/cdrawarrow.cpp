/*
 * Paints a button that has no widget, using a state animator attached to the owner's widget. Each
 * paintAt call supplies the rectangle and states, then runs two painting calls that share that
 * animator. Size hint, invalidate and update calls pass up to the owner, and a null owner is
 * tolerated throughout.
 */
#include "uilib/paint/cdrawarrow.h"

#include <QWidget>

#include "uilib/animation/canimationwidget.h"

struct CDrawArrow::Private
{
    explicit Private(CPanelDraw *owner) : owner(owner), animation(0, nullptr) {}
    CPanelDraw *owner;
    CAnimationWidget animation;
};

CDrawArrow::CDrawArrow(CPanelDraw *owner)
    : CButtonDraw(nullptr)
    , d(new Private(owner))
{
    // Watch mode 0: the spin box's enabled state is taken once, afterwards the
    // paints set every state.
    d->animation.setWidget(owner ? owner->widget() : nullptr);
}

CDrawArrow::~CDrawArrow() = default;

void CDrawArrow::sizeHintChanged(const QVariant &newValue)
{
    if (d->owner)
        d->owner->sizeHintChanged(newValue);
}

void CDrawArrow::invalidate()
{
    CButtonDraw::invalidate();
    if (d->owner)
        d->owner->invalidate();
}

void CDrawArrow::update()
{
    CButtonDraw::update();
    if (d->owner)
        d->owner->update();
}

// The states are set before the painting calls so that both see this paint's values. The animate
// flag is true only while the owner has a visible widget.
void CDrawArrow::paintAt(CPainter *painter, const QRect &rect, bool hovered, bool pressed, bool disabled)
{
    setRect(rect);
    const QWidget *w = d->owner ? d->owner->widget() : nullptr;
    const bool animate = w && w->isVisible();
    d->animation.setHovered(hovered, animate);
    d->animation.setPressed(pressed, animate);
    d->animation.setDisabled(disabled, animate);
    paintAnimated(painter, &d->animation);
    CButtonDraw::paint(painter, &d->animation);
}

CPanelDraw *CDrawArrow::owner() const
{
    return d->owner;
}

const CAnimationWidget *CDrawArrow::animation() const
{
    return &d->animation;
}
