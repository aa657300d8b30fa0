/*
 * Follows the widget under the cursor from window mouse moves and keeps one event filter on it. A
 * move picks the target, moves the filter over, sends the missing Enter and Leave, and stores the
 * target as watched. The filter then reacts to that widget's own events: a Leave starts a
 * zero-length timer whose handler compares the real cursor position and may send Enter again, and
 * a Hide ends the watch. It relies on Qt's private headers to send these events.
 */
#include "uilib/services/hoverleaveworkaround.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <private/qapplication_p.h>
#include <private/qguiapplication_p.h>

struct HoverLeaveWorkaround::Private
{
    bool active = false;
    // A placeholder until the first move. (-1, -1) can also be a real point on a screen left of or
    // above the primary one, so test active rather than this value.
    QPoint lastGlobalPos = QPoint(-1, -1);
    QPointer<QWidget> watched;
    QPointer<QWidget> pending;
    QTimer timer;
};

HoverLeaveWorkaround::HoverLeaveWorkaround(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    d->timer.setSingleShot(true);
    d->timer.setInterval(0);
    connect(&d->timer, &QTimer::timeout, this, &HoverLeaveWorkaround::recheckUnderMouse);
}

HoverLeaveWorkaround::~HoverLeaveWorkaround()
{
    // The QPointer is null if the widget was destroyed first.
    if (d->watched)
        d->watched->removeEventFilter(this);
    delete d;
}

void HoverLeaveWorkaround::onWindowMouseMove(QObject *window, QMouseEvent *event)
{
    auto *qwindow = qobject_cast<QWindow *>(window);
    if (!qwindow || !event)
        return;

    d->active = true;
    d->lastGlobalPos = qwindow->mapToGlobal(event->localPos().toPoint());

    // Over the title bar or frame no widget counts as hovered, so the old one gets its Leave.
    QWidget *target = event->type() == QEvent::NonClientAreaMouseMove
        ? nullptr
        : QApplication::widgetAt(d->lastGlobalPos);
    QWidget *watched = d->watched;

    const bool enter = target && !target->testAttribute(Qt::WA_UnderMouse) && target->isVisible();
    // Going from a panel to a button inside it is no Leave for the panel, since the cursor is
    // still within it. Going from one button to its sibling is.
    const bool leaveOld = watched && watched != target && watched->testAttribute(Qt::WA_UnderMouse)
        && !(target && watched->isAncestorOf(target));

    // The filter moves before the events are sent, so the Leave sent below to the old widget does
    // not come back through eventFilter() and start a recheck.
    if (target != watched) {
        if (watched)
            watched->removeEventFilter(this);
        if (target)
            target->installEventFilter(this);
    }

    if (enter || leaveOld) {
        QWidget *leaving = leaveOld ? watched : nullptr;
        QWidget *entering = enter ? target : nullptr;
        if (leaving)
            leaving->setAttribute(Qt::WA_UnderMouse, false);
        if (entering)
            entering->setAttribute(Qt::WA_UnderMouse, true);
        QApplicationPrivate::dispatchEnterLeave(entering, leaving,
                                                QGuiApplicationPrivate::lastCursorPosition);
    }

    d->watched = target;
}

bool HoverLeaveWorkaround::isActive() const
{
    return d->active;
}

QPoint HoverLeaveWorkaround::lastGlobalPos() const
{
    return d->lastGlobalPos;
}

bool HoverLeaveWorkaround::eventFilter(QObject *object, QEvent *event)
{
    if (object != d->watched)
        return false;
    switch (event->type()) {
    case QEvent::Leave:
        // Only noted here, as the cursor may really have left; recheckUnderMouse() decides.
        // Returning false below lets the widget handle the event as usual.
        d->pending = d->watched;
        d->timer.start();
        break;
    case QEvent::Hide:
        d->watched->setAttribute(Qt::WA_UnderMouse, false);
        d->watched->removeEventFilter(this);
        // With watched null, a recheck still waiting does nothing, and the next move over the
        // widget counts as a fresh entry.
        d->watched = nullptr;
        break;
    default:
        break;
    }
    return false;
}

// Qt sometimes sends a Leave while the cursor is still over the widget (a
// window appearing or going under it); one loop pass later that is undone.
void HoverLeaveWorkaround::recheckUnderMouse()
{
    QWidget *pending = d->pending;
    if (pending && pending == d->watched && !pending->testAttribute(Qt::WA_UnderMouse)
        && pending->rect().contains(pending->mapFromGlobal(QCursor::pos()))) {
        // Reached only if the widget is still watched and no Enter came meanwhile. For a 100 by 30
        // widget, local point (99, 29) is inside and (100, 10) is outside.
        pending->setAttribute(Qt::WA_UnderMouse, true);
        QApplicationPrivate::dispatchEnterLeave(pending, nullptr,
                                                QGuiApplicationPrivate::lastCursorPosition);
    }
    d->pending = nullptr;
}
