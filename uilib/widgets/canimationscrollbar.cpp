/*
 * Turns a CScrollBar into an overlay that follows an area and reacts to the cursor. A geometry
 * watcher on the area drives placeOverArea(), while scrollAvailableChanged() drives the enabled
 * state, from which event() derives visibility. Hover events start one of two timers, whose
 * timeouts set the hover state of the proxy style's animation. A left press suspends that until
 * the last button is up, so the bar does not collapse in the middle of a drag.
 */
#include "uilib/widgets/canimationscrollbar.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include "uilib/animation/canimationwidget.h"
#include "uilib/watchers/ceventgeom.h"
#include "uilib/widgets/scrollbarproxystyle_p.h"

struct CAnimationScrollBar::Private
{
    CAnimationScrollBar *q = nullptr;
    int mode = 0;
    QPointer<QAbstractScrollArea> area;
    ScrollBarProxyStyle *style = nullptr;
    QTimer *expandTimer = nullptr;
    QTimer *collapseTimer = nullptr;
    bool hovered = false;
    bool pressed = false;
};

CAnimationScrollBar::CAnimationScrollBar(int styleType, QAbstractScrollArea *area, int mode,
                                         Qt::Orientation orientation, QWidget *parent, bool deferStyle)
    : CScrollBar(styleType, area, orientation, 0, parent, true), d(new Private)
{
    d->q = this;
    d->mode = mode;
    d->area = area;
    d->style = new ScrollBarProxyStyle(this);
    setStyle(d->style);
    setAttribute(Qt::WA_Hover);

    if (area) {
        auto *watcher = new CEventGeom(area, 0);
        connect(watcher, &CEventGeom::geometryChanged, this, &CAnimationScrollBar::placeOverArea);
        // The watcher is created on the area, so this connection ends it when the bar is destroyed
        // first.
        connect(this, &QObject::destroyed, watcher, &QObject::deleteLater);
        // An area that is already on screen may not move again.
        placeOverArea();
    }

    d->expandTimer = new QTimer(this);
    d->expandTimer->setSingleShot(true);
    // The cursor must stay 100 ms to widen the bar and be away 500 ms to narrow it. Starting one
    // timer stops the other, so a shorter crossing or slip changes nothing.
    d->expandTimer->setInterval(100);
    d->collapseTimer = new QTimer(this);
    d->collapseTimer->setSingleShot(true);
    d->collapseTimer->setInterval(500);
    connect(d->expandTimer, &QTimer::timeout, this, [this] { d->style->barAnimation->setHovered(true, true); });
    connect(d->collapseTimer, &QTimer::timeout, this, [this] { d->style->barAnimation->setHovered(false, true); });

    // Disabling raises EnabledChange at once, and event() then uses d->style, so the style must
    // exist before this line.
    setEnabled(isScrollAvailable());
    connect(this, &CScrollBar::scrollAvailableChanged, this, &QWidget::setEnabled);
    if (d->mode == 1) {
        reserveContentMargin(isScrollAvailable());
        connect(this, &CScrollBar::scrollAvailableChanged, this, &CAnimationScrollBar::reserveContentMargin);
    }
    setContextMenuPolicy(Qt::NoContextMenu);
    if (!deferStyle)
        applyStyle();
}

CAnimationScrollBar::~CAnimationScrollBar()
{
    delete d;
}

void CAnimationScrollBar::setTrackColor(const QColor &color)
{
    d->style->trackColor = color;
    update();
}

void CAnimationScrollBar::setHandleColors(const StateColors &colors)
{
    d->style->handleColors = colors;
    update();
}

QColor CAnimationScrollBar::trackColor() const
{
    return d->style->trackColor;
}

StateColors CAnimationScrollBar::handleColors() const
{
    return d->style->handleColors;
}

double CAnimationScrollBar::expandProgress() const
{
    return d->style->barAnimation->hoveredProgress();
}

int CAnimationScrollBar::extent() const
{
    return d->style->extent;
}

void CAnimationScrollBar::placeOverArea()
{
    QAbstractScrollArea *area = d->area;
    if (!area)
        return;
    QRect r = area->rect();
    // setTop() and setLeft() move one edge and leave the opposite one: in a 200 by 100 area with a
    // hint height of 10, top becomes 90 and bottom stays 99, a strip 10 high. These are the area's
    // own coordinates, which fits a bar whose parent is the area.
    if (orientation() == Qt::Horizontal)
        r.setTop(r.height() - sizeHint().height());
    else
        r.setLeft(r.width() - sizeHint().width());
    setGeometry(r);
}

void CAnimationScrollBar::reserveContentMargin(bool available)
{
    auto *area = qobject_cast<QScrollArea *>(d->area.data());
    QWidget *content = area ? area->widget() : nullptr;
    if (!content)
        return;
    QMargins m = content->contentsMargins();
    // The side is set outright rather than added to, so repeated calls do not pile up and false
    // brings it back to 0.
    const int reserved = available ? d->style->extent : 0;
    if (orientation() == Qt::Vertical)
        m.setRight(reserved);
    else
        m.setBottom(reserved);
    content->setContentsMargins(m);
}

bool CAnimationScrollBar::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        d->hovered = event->type() == QEvent::HoverEnter;
        if (!d->pressed) {
            if (d->hovered) {
                d->collapseTimer->stop();
                d->expandTimer->start();
            } else {
                d->expandTimer->stop();
                d->collapseTimer->start();
            }
        }
        break;
    case QEvent::EnabledChange: {
        // Read before setVisible() changes it; it decides whether the disabled state is animated.
        const bool wasVisible = isVisible();
        setVisible(isEnabled());
        d->style->barAnimation->setDisabled(!isEnabled(), wasVisible);
        break;
    }
    default:
        break;
    }
    return CScrollBar::event(event);
}

void CAnimationScrollBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton)
        d->pressed = true;
    CScrollBar::mousePressEvent(event);
}

void CAnimationScrollBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton) {
        d->pressed = false;
        // A HoverLeave during the drag started no timer, so a release outside the bar has to start
        // the collapse itself.
        if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
            d->expandTimer->stop();
            d->collapseTimer->start();
        }
    }
    CScrollBar::mouseReleaseEvent(event);
}

void installAnimationScrollBars(int styleType, QAbstractScrollArea *area, int mode)
{
    // Tested once before either bar is made, as the first would otherwise block the second. The
    // search is recursive, so a CScrollBar deeper inside the area counts too.
    if (!area || area->findChild<CScrollBar *>())
        return;
    if (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        new CAnimationScrollBar(styleType, area, mode, Qt::Vertical, area, false);
    if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        new CAnimationScrollBar(styleType, area, mode, Qt::Horizontal, area, false);
}
