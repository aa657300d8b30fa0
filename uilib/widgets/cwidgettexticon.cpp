/*
 * Joins a widget to the button painter: the widget supplies size, events and painter, and
 * CButtonDraw the layout and the drawing. Size hints are computed on first request and cached
 * until sizeHintChanged() drops them. One animation object is passed to both painting steps.
 */
#include "uilib/widgets/cwidgettexticon.h"

#include <QEvent>

#include "uilib/animation/canimationwidget.h"
#include "uilib/icons/cicon.h"
#include "uilib/paint/cpainter.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

class CWidgetTextIcon::Private
{
public:
    QSize sizeHint = QSize(-1, -1);
    QSize minimumSizeHint = QSize(-1, -1);
    CAnimationWidget *animation = nullptr;
};

CWidgetTextIcon::CWidgetTextIcon(int styleType, const QString &iconPath, QWidget *parent, bool deferStyle)
    : CWidgetBase(parent)
    , CButtonDraw(this)
    , CDrawable(styleType)
    , d(new Private)
{
    setIcon(iconPath);
    applyThemeTextDefaults();

    d->animation = new CAnimationWidget(1, this);
    d->animation->setWidget(this);

    setMinimumSize(0, 0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The icon is set by now, and applyStyle() needs its path. A subclass with its own
    // applyStyle() should pass deferStyle and call it itself, as a virtual call from this
    // constructor does not reach the override.
    if (!deferStyle)
        applyStyle();
}

CWidgetTextIcon::CWidgetTextIcon(int styleType, QWidget *parent, bool deferStyle)
    : CWidgetTextIcon(styleType, QString(), parent, deferStyle)
{
}

CWidgetTextIcon::~CWidgetTextIcon()
{
    delete d;
    d = nullptr;
}

CAnimationWidget *CWidgetTextIcon::animation() const
{
    return d->animation;
}

void CWidgetTextIcon::applyStyle()
{
    if (!isStyled())
        return;
    if (Cpalette *theme = CStyle::current()) {
        CIcon *current = icon();
        theme->setupButton(this, styleType(), current && current->isValid() ? current->path() : QString());
    }
}

QSize CWidgetTextIcon::sizeHint() const
{
    // (-1, -1) marks a hint not yet computed; a computed hint of that very value would be worked
    // out again on each call.
    if (d->sizeHint == QSize(-1, -1))
        d->sizeHint = CButtonDraw::sizeHint();
    return d->sizeHint;
}

QSize CWidgetTextIcon::minimumSizeHint() const
{
    if (d->minimumSizeHint == QSize(-1, -1))
        d->minimumSizeHint = CButtonDraw::minimumSizeHint();
    return d->minimumSizeHint;
}

void CWidgetTextIcon::sizeHintChanged(const QVariant &)
{
    if (!d)
        return;
    // Both caches go before updateGeometry(), or the layout would be given the old hints again.
    d->sizeHint = d->minimumSizeHint = QSize(-1, -1);
    updateGeometry();
}

bool CWidgetTextIcon::event(QEvent *e)
{
    if (e->type() == QEvent::FontChange || e->type() == QEvent::ApplicationFontChange)
        invalidateLayout();
    return CWidgetBase::event(e);
}

void CWidgetTextIcon::paintEvent(QPaintEvent *)
{
    CPainter painter(this);
    paint(painter);
}

void CWidgetTextIcon::paint(CPainter &painter)
{
    // The panel goes first, so that icon and text end up on top of it.
    CPanelDraw::paintAnimated(&painter, d->animation);
    CButtonDraw::paint(&painter, d->animation);
}

void CWidgetTextIcon::resizeEvent(QResizeEvent *e)
{
    // The drawing side learns the new size before the base emits resized, so listeners find both
    // in step.
    setSize(size());
    CWidgetBase::resizeEvent(e);
}
