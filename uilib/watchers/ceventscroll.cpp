#include "uilib/watchers/ceventscroll.h"

#include "uilib/watchers/ceventchildren.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

// The widget and its parents up to the content widget, innermost first; all
// the way up when the widget is not inside the content.
QList<QPointer<QWidget>> chainOf(QWidget *widget, const QWidget *content)
{
    QList<QPointer<QWidget>> chain;
    for (QWidget *w = widget; w && w != content; w = w->parentWidget())
        chain.append(w);
    return chain;
}

} // namespace

struct CEventScroll::Private
{
    // The area is the parent, so it outlives the watcher; the viewport is
    // kept as a plain address because its events arrive also while the area
    // is being destroyed.
    QScrollArea *area = nullptr;
    const QObject *viewport = nullptr;
    QPointer<QWidget> child; // under the cursor
    QTimer *timer = nullptr;
};

CEventScroll::CEventScroll(QScrollArea *area)
    : QObject(area)
    , d(new Private)
{
    d->area = area;
    d->viewport = area->viewport();
    d->timer = new QTimer(this);
    d->timer->setSingleShot(true);
    d->timer->setInterval(0);

    // Moves over the children then reach the viewport, as they do not accept them.
    const QList<QWidget *> below = area->findChildren<QWidget *>();
    for (QWidget *widget : below)
        widget->setMouseTracking(true);
    auto *children = new CEventChildren(CEventChildren::WatchAdded | CEventChildren::Recursive,
                                        area, area);
    connect(children, &CEventChildren::childWidgetAdded, this,
            [](QWidget *child) { child->setMouseTracking(true); });

    area->viewport()->installEventFilter(this);
    connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &CEventScroll::refreshHover);
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CEventScroll::refreshHover);
    connect(d->timer, &QTimer::timeout, this, &CEventScroll::refreshHover);
}

CEventScroll::~CEventScroll()
{
    delete d;
}

bool CEventScroll::eventFilter(QObject *object, QEvent *event)
{
    if (object != d->viewport)
        return false;

    switch (event->type()) {
    case QEvent::MouseMove:
        updateHovered(static_cast<QMouseEvent *>(event)->globalPos());
        break;
    case QEvent::Leave:
        if (d->child && d->child != object) {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(d->child, &leave);
        }
        d->child = nullptr;
        break;
    case QEvent::LayoutRequest:
        d->timer->start();
        break;
    default:
        break;
    }
    return false;
}

void CEventScroll::updateHovered(const QPoint &globalPos)
{
    QWidget *child = d->area->childAt(d->area->mapFromGlobal(globalPos));
    if (child == d->area->widget() || child == d->area->viewport())
        child = nullptr;
    d->child = child;
}

void CEventScroll::refreshHover()
{
    const QPoint cursor = QCursor::pos();
    QPointer<QWidget> old = d->child;
    updateHovered(cursor);
    if (old == d->child)
        return;

    const QWidget *content = d->area->widget();
    QList<QPointer<QWidget>> oldChain = chainOf(old, content);
    QList<QPointer<QWidget>> newChain = chainOf(d->child, content);
    while (!oldChain.isEmpty() && !newChain.isEmpty() && oldChain.last() == newChain.last()) {
        oldChain.removeLast();
        newChain.removeLast();
    }

    // Outermost first, as a real move would deliver them.
    for (int i = oldChain.size() - 1; i >= 0; --i) {
        if (QWidget *w = oldChain.at(i)) {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(w, &leave);
        }
    }
    for (int i = newChain.size() - 1; i >= 0; --i) {
        if (QWidget *w = newChain.at(i)) {
            QEnterEvent enter(w->mapFromGlobal(cursor), w->window()->mapFromGlobal(cursor),
                              cursor);
            QCoreApplication::sendEvent(w, &enter);
        }
    }
}
