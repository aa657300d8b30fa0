/*
 * Clears a widget's focus on a press outside its rectangle. The filter on the widget starts a
 * CEventMouse at FocusIn and deletes it at FocusOut, and each press reported in between is
 * compared with the widget's rectangle in native pixels. The filter consumes no events.
 */
#include "uilib/watchers/ceventfocus2.h"

#include "uilib/platform/cmousehook.h"
#include "uilib/watchers/ceventmouse.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

struct CEventFocus2::Private
{
    QPointer<QWidget> widget;
    QPointer<CEventMouse> mouse; // only while the widget has focus
};

CEventFocus2::CEventFocus2(QWidget *widget)
    : QObject(widget)
    , d(new Private)
{
    d->widget = widget;
    widget->installEventFilter(this);
}

CEventFocus2::~CEventFocus2()
{
    delete d;
}

bool CEventFocus2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != d->widget)
        return false;

    if (event->type() == QEvent::FocusOut) {
        delete d->mouse;
    } else if (event->type() == QEvent::FocusIn && !d->mouse) {
        d->mouse = new CEventMouse(this);
        connect(d->mouse, &CEventMouse::mousePressed, this, [this](QPoint point) {
            QWidget *widget = d->widget;
            if (!widget)
                return;
            // The hook speaks native pixels: the widget's rectangle goes there by
            // its own window's screen, whose scale and origin differ per screen.
            const QWindow *window = widget->window()->windowHandle();
            const QPoint topLeft = widget->mapToGlobal(QPoint(0, 0));
            // Both corners are converted, rather than one corner and the size, so the screen's
            // scale reaches width and height as well.
            const QPoint from = CMouseHook::toNativeScreenPos(topLeft, window);
            const QPoint to = CMouseHook::toNativeScreenPos(topLeft + QPoint(widget->width(), widget->height()), window);
            // QRect takes an inclusive bottom-right corner: with corners at x 200 and 300 the
            // rectangle covers 200 to 299.
            if (!QRect(from, to - QPoint(1, 1)).contains(point))
                widget->clearFocus();
        });
    }
    return false;
}
