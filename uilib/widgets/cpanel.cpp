/*
 * A widget whose look is set from outside: applyStyle hands the panel to the current theme, and
 * painting goes through paintAnimated with the animator made in the constructor.
 */
#include "uilib/widgets/cpanel.h"

#include "uilib/animation/canimationwidget.h"
#include "uilib/paint/cpainter.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

struct CPanel::Private
{
    CAnimationWidget *animation = nullptr;
};

CPanel::CPanel(int styleType, QWidget *parent, bool deferStyle)
    : CWidgetBase(parent), CPanelDraw(this), CDrawable(styleType), d(new Private)
{
    d->animation = new CAnimationWidget(1, this);
    d->animation->setWidget(this);
    // During construction this virtual call reaches CPanel's own applyStyle, not a subclass's
    // override. The delegating constructor passes -1 and so skips it.
    if (!deferStyle && styleType >= 0)
        applyStyle();
}

CPanel::CPanel(QWidget *parent, bool deferStyle)
    : CPanel(-1, parent, deferStyle)
{
}

CPanel::~CPanel() = default;

CAnimationWidget *CPanel::animation() const
{
    return d->animation;
}

void CPanel::applyStyle()
{
    if (!isStyled())
        return;
    if (Cpalette *theme = CStyle::current())
        theme->setupPanel(this, styleType());
}

void CPanel::paintEvent(QPaintEvent *)
{
    CPainter painter(this);
    paintAnimated(&painter, d->animation);
}

void CPanel::resizeEvent(QResizeEvent *event)
{
    setSize(size());
    CWidgetBase::resizeEvent(event);
}
