/*
 * Turns the events of a widget, and of its window where needed, into signals that fire only on a
 * real change. The mode picks the geometry reported: 0 relative to the parent, 1 to the window, 2
 * to the screen. Each check reads the widget's present state and compares it with the last value
 * kept, so several events for one change emit once.
 */
#include "uilib/watchers/ceventgeom.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

struct CEventGeom::Private
{
    int mode = 0;
    QWidget *widget = nullptr; // also the parent
    QPointer<QWidget> window;  // carries the filter in modes 1 and 2
    QPointer<QWidget> lastParent;
    bool lastVisible = false;
    // The rectangles start out null, unlike lastVisible and lastParent, which the constructor
    // fills; the first geometry check therefore reports the current rectangle unless that is null
    // too.
    QRect lastGeometry;
    QRect lastWindowGeometry;
    QRect lastScreenGeometry;
};

CEventGeom::CEventGeom(QWidget *widget, int mode)
    : QObject(widget)
    , d(new Private)
{
    d->mode = mode;
    d->widget = widget;
    d->lastVisible = widget->isVisible();
    d->lastParent = widget->parentWidget();
    widget->installEventFilter(this);
    updateWindowFilter();
}

CEventGeom::~CEventGeom()
{
    delete d;
}

bool CEventGeom::eventFilter(QObject *object, QEvent *event)
{
    const bool isWidget = object == d->widget;
    if (!isWidget && object != d->window)
        return false;

    switch (event->type()) {
    case QEvent::Hide:
        checkVisibility();
        break;
    case QEvent::ParentChange:
    case QEvent::WinIdChange:
        // The new parent is announced first, and the filter has moved to the new window before
        // visibility and geometry are reported.
        checkParent();
        updateWindowFilter();
        checkVisibility();
        checkGeometry();
        break;
    case QEvent::Show:
    case QEvent::ShowToParent:
        checkVisibility();
        checkGeometry();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        checkGeometry();
        break;
    case QEvent::WindowStateChange:
        if (!isWidget)
            checkGeometry();
        break;
    default:
        break;
    }
    return false;
}

void CEventGeom::checkVisibility()
{
    const bool visible = d->widget->isVisible();
    if (visible == d->lastVisible)
        return;
    d->lastVisible = visible;
    emit visibilityChanged(visible);
}

void CEventGeom::checkParent()
{
    QWidget *parent = d->widget->parentWidget();
    if (parent == d->lastParent)
        return;
    d->lastParent = parent;
    emit parentWidgetChanged(parent);
}

void CEventGeom::checkGeometry()
{
    QWidget *w = d->widget;
    switch (d->mode) {
    case 0: {
        const QRect r = w->geometry();
        if (r != d->lastGeometry) {
            // Stored before the signal, so a slot that moves the widget and comes back here
            // compares with the new value.
            d->lastGeometry = r;
            emit geometryChanged(r);
        }
        break;
    }
    case 1: {
        // A widget at (10, 5) in a panel at (20, 30) of the window gives (30, 35); moving the
        // window leaves this unchanged, so nothing is emitted.
        const QRect r = w->isWindow() ? w->rect()
                                      : QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
        if (r != d->lastWindowGeometry) {
            d->lastWindowGeometry = r;
            emit windowGeometryChanged(r);
        }
        break;
    }
    case 2: {
        // With the window's contents at (100, 200) on the screen, the same widget gives (130,
        // 235), so a window move is reported here.
        const QRect r = w->isWindow() ? w->geometry()
                                      : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (r != d->lastScreenGeometry) {
            d->lastScreenGeometry = r;
            emit screenGeometryChanged(r);
        }
        break;
    }
    default:
        break;
    }
}

void CEventGeom::updateWindowFilter()
{
    if (d->mode == 0) {
        if (d->window)
            d->window->removeEventFilter(this);
        d->window = nullptr;
        return;
    }
    QWidget *window = d->widget->window();
    if (window == d->window)
        return;
    if (d->window)
        d->window->removeEventFilter(this);
    d->window = nullptr;
    // A widget that is its own window already carries the filter from the constructor.
    if (window && window != d->widget) {
        d->window = window;
        window->installEventFilter(this);
    }
}
