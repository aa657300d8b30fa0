/*
 * Joins a QScrollArea to the library's helpers and reports its state through signals. The ensure
 * methods turn a rectangle of the content into new scroll bar values. Resizing, scrolling, showing
 * and hiding all end in updateVisibleRect, which remembers the visible part of the content and
 * announces it when it changes. In auto-size mode the size hints come from the content, and an
 * event filter asks for a new layout when the content resizes.
 */
#include "uilib/widgets/cscrollarea.h"

#include <QEvent>
#include <QScrollBar>
#include <QScroller>

#include "uilib/style/cmenudraw.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/watchers/canimationwheel.h"
#include "uilib/watchers/ceventscroll.h"
#include "uilib/widgets/cshadowinner.h"

class CScrollArea::Private : public QObject
{
public:
    explicit Private(CScrollArea *area) : QObject(area), q(area) {}

    CScrollArea *q;
    bool autoSizeEnabled = false;
    CShadowInner *shadowInner = nullptr;
    CAnimationWheel *wheel = nullptr;
    QMargins visibleMargins;
    QRect visibleWidgetRect;
};

CScrollArea::CScrollArea(int styleType, QWidget *parent, bool deferStyle)
    : QScrollArea(parent), CDrawable(styleType), d(new Private(this))
{
    setFrameStyle(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    new CEventScroll(this);
    d->shadowInner = new CShadowInner(this, this);
    d->wheel = new CAnimationWheel(this);
    new CMenuDraw(horizontalScrollBar(), 41);
    new CMenuDraw(verticalScrollBar(), 41);
    QPalette pal = palette();
    pal.setColor(backgroundRole(), Qt::transparent);
    setPalette(pal);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    if (!deferStyle && isStyled())
        applyStyle();
}

CScrollArea::~CScrollArea()
{
    // The record is a Qt child.
}

void CScrollArea::applyStyle()
{
    if (!isStyled())
        return;
    if (Cpalette *theme = CStyle::current())
        theme->setupScrollArea(this, styleType());
}

void CScrollArea::ensureWidgetVisible(QWidget *child, bool animated)
{
    QWidget *content = widget();
    // mapTo needs the content to be an ancestor of the child, so the content itself and widgets
    // outside it are turned away here.
    if (!child || !content || child == content || !content->isAncestorOf(child))
        return;
    ensureRectVisible(QRect(child->mapTo(content, QPoint(0, 0)), child->size()), animated);
}

void CScrollArea::ensureRectVisible(const QRect &rect, bool animated)
{
    int h = horizontalScrollBar()->value();
    int v = verticalScrollBar()->value();
    // The rectangle arrives in content coordinates. Taking off the bar values puts it in viewport
    // coordinates, where its distance past an edge can be added straight to those values.
    const QRect r = rect.translated(-h, -v).marginsAdded(d->visibleMargins);
    const QRect port = viewport()->rect();
    if (port.contains(r))
        return;
    // In a viewport 100 high with v at 0, a rectangle at 150 with height 20 has its bottom at 169,
    // so v becomes min(150, 70) = 70 and it sits flush with the lower edge. One at 50 with height
    // 200 gives min(50, 150) = 50, so a rectangle too tall to fit shows its top.
    if (r.top() < port.top())
        v += r.top();
    else if (r.bottom() > port.bottom())
        v += qMin(r.top(), r.bottom() + 1 - port.height());
    if (r.left() < port.left())
        h += r.left();
    else if (r.right() > port.right() && r.left() > port.left())
        h += qMin(r.left(), r.right() + 1 - port.width());
    if (animated) {
        QScroller::scroller(viewport())->scrollTo(QPointF(h, v));
    } else {
        horizontalScrollBar()->setValue(h);
        verticalScrollBar()->setValue(v);
    }
}

void CScrollArea::setVisibleMargins(const QMargins &margins)
{
    d->visibleMargins = margins;
}

QMargins CScrollArea::visibleMargins() const
{
    return d->visibleMargins;
}

void CScrollArea::setAutoSizeEnabled(bool on)
{
    if (on == d->autoSizeEnabled)
        return;
    d->autoSizeEnabled = on;
    if (QWidget *content = widget()) {
        if (on)
            content->installEventFilter(this);
        else
            content->removeEventFilter(this);
    }
    emit autoSizeEnabledChanged(on);
}

bool CScrollArea::isAutoSizeEnabled() const
{
    return d->autoSizeEnabled;
}

CShadowInner *CScrollArea::shadowInner() const
{
    return d->shadowInner;
}

CAnimationWheel *CScrollArea::animationWheel() const
{
    return d->wheel;
}

QRect CScrollArea::visibleWidgetRect() const
{
    return d->visibleWidgetRect;
}

bool CScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    // The parent layout asks for the size hint again only once updateGeometry tells it to. The
    // event still goes on to the base class.
    if (d->autoSizeEnabled && watched == widget() && event->type() == QEvent::Resize)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

QSize CScrollArea::sizeHint() const
{
    if (d->autoSizeEnabled && widget())
        return widget()->sizeHint();
    return QScrollArea::sizeHint();
}

QSize CScrollArea::minimumSizeHint() const
{
    if (d->autoSizeEnabled && widget()) {
        const QSize hint = widget()->sizeHint();
        // The height is capped so that a layout can squeeze the area: content 300 high asks for
        // 32, content 20 high for 20.
        return QSize(hint.width(), qMin(hint.height(), 32));
    }
    return QAbstractScrollArea::minimumSizeHint();
}

void CScrollArea::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    emit moved(pos());
    emit geometryChanged(geometry());
}

void CScrollArea::resizeEvent(QResizeEvent *event)
{
    // The base class brings the scroll bars up to date first, so updateVisibleRect reads values
    // that fit the new size.
    QScrollArea::resizeEvent(event);
    emit resized(size());
    emit geometryChanged(geometry());
    updateVisibleRect();
}

void CScrollArea::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    emit visibilityChanged(true);
    emit showed();
    updateVisibleRect();
}

void CScrollArea::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    emit visibilityChanged(false);
    emit hided();
    updateVisibleRect();
}

void CScrollArea::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    updateVisibleRect();
}

void CScrollArea::updateVisibleRect()
{
    // isHidden covers the area's own hidden state, not that of an ancestor, so hiding just a
    // parent keeps the last rectangle.
    const QRect r = isHidden() ? QRect()
                               : QRect(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                                       viewport()->size());
    if (r == d->visibleWidgetRect)
        return;
    d->visibleWidgetRect = r;
    emit visibleWidgetRectChanged(r);
}
