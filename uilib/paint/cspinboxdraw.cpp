/*
 * Adds two step arrows to the panel painter and ties it to a spin box through a proxy style. The
 * style asks this object for its box and arrow sizes, and paint asks the widget's style in turn
 * for the button rectangles, so layout and drawing agree.
 */
#include "uilib/paint/cspinboxdraw.h"

#include <QAbstractSpinBox>
#include <QPointer>
#include <QStyleOptionSpinBox>

#include "uilib/paint/cdrawarrow.h"
#include "uilib/paint/spinboxproxystyle.h"

struct CSpinBoxDraw::Private
{
    CDrawArrow *upArrow = nullptr;
    CDrawArrow *downArrow = nullptr;
    // Owned by the spin box, which may be destroyed first; the pointer is then null.
    QPointer<SpinBoxProxyStyle> style;
};

CSpinBoxDraw::CSpinBoxDraw(QWidget *spinBox)
    : CPanelDraw(spinBox)
    , d(new Private)
{
    d->upArrow = new CDrawArrow(this);
    d->downArrow = new CDrawArrow(this);
    if (auto *box = qobject_cast<QAbstractSpinBox *>(spinBox)) {
        box->setFrame(false);
        d->style = new SpinBoxProxyStyle(this);
        // QWidget::setStyle does not take ownership, so the parent is what deletes the style.
        d->style->setParent(box);
        box->setStyle(d->style);
    }
}

CSpinBoxDraw::~CSpinBoxDraw()
{
    // Must come before the arrows are deleted, as the style reaches them through this painter.
    if (d->style)
        d->style->clearPainter();
    delete d->upArrow;
    delete d->downArrow;
}

CDrawArrow *CSpinBoxDraw::upArrow() const
{
    return d->upArrow;
}

CDrawArrow *CSpinBoxDraw::downArrow() const
{
    return d->downArrow;
}

void CSpinBoxDraw::paint(CPainter *painter, const QStyleOptionSpinBox *option)
{
    QWidget *w = widget();
    if (!w || !option || option->buttonSymbols == QAbstractSpinBox::NoButtons)
        return;
    const bool enabled = option->state & QStyle::State_Enabled;
    const bool hover = option->state & QStyle::State_MouseOver;
    const bool sunken = option->state & QStyle::State_Sunken;

    const struct {
        QStyle::SubControl control;
        QAbstractSpinBox::StepEnabledFlag step;
        CDrawArrow *arrow;
    } buttons[] = {
        {QStyle::SC_SpinBoxUp, QAbstractSpinBox::StepUpEnabled, d->upArrow},
        {QStyle::SC_SpinBoxDown, QAbstractSpinBox::StepDownEnabled, d->downArrow},
    };
    for (const auto &b : buttons) {
        if (!(option->subControls & b.control))
            continue;
        const QRect r = w->style()->subControlRect(QStyle::CC_SpinBox, option, b.control, w);
        if (r.isEmpty())
            continue;
        // At the maximum the up button is off, so it shows neither hover nor press even under the
        // mouse.
        const bool on = enabled && (option->stepEnabled & b.step);
        const bool active = option->activeSubControls & b.control;
        b.arrow->paintAt(painter, r, hover && active && on, sunken && active && on, !on);
    }
}
