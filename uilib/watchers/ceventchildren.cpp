/*
 * Follows child widgets by putting one event filter on the watched object and on its widgets as
 * they arrive. The constructor turns the flags into the list of event types worth handling;
 * setWatchedObject() starts the set of filtered children, and eventFilter() keeps it up to date
 * and emits the signals. Enter and leave are reported for members of that set, and events always
 * pass on to their receiver.
 */
#include "uilib/watchers/ceventchildren.h"

#include <QChildEvent>
#include <QHash>
#include <QPointer>
#include <QVector>
#include <QWidget>

namespace {

// A child removed in its destructor has lost its QWidget part already, so the
// pointer is converted without looking at the object (QObject is QWidget's
// first base, at offset 0).
QWidget *widgetPointer(QObject *object)
{
    return reinterpret_cast<QWidget *>(object);
}

} // namespace

struct CEventChildren::Private
{
    // An entry whose object has died counts as absent, even if the address is in use again.
    bool filtered(QObject *object) const
    {
        const auto it = children.constFind(object);
        return it != children.constEnd() && it.value();
    }

    int flags = 0;
    QVector<QEvent::Type> types;
    QPointer<QObject> watched;
    // Keyed by address; the weak value tells a live child from a stale address.
    QHash<QObject *, QPointer<QObject>> children;
};

CEventChildren::CEventChildren(int flags, QObject *watched, QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    d->flags = flags;
    // Enter and leave need the child events too: a widget added later gets its filter only when
    // ChildAdded is seen.
    if (flags & (WatchAdded | WatchRemoved | WatchEnter | WatchLeave))
        d->types << QEvent::ChildAdded << QEvent::ChildRemoved;
    if (flags & (WatchEnter | WatchLeave))
        d->types << QEvent::Enter << QEvent::Leave;
    setWatchedObject(watched);
}

CEventChildren::~CEventChildren()
{
    delete d;
}

void CEventChildren::setWatchedObject(QObject *watched)
{
    // Old filters go first, so the former objects stop reporting. Passing null just detaches.
    if (d->watched)
        d->watched->removeEventFilter(this);
    for (const QPointer<QObject> &child : qAsConst(d->children)) {
        if (child)
            child->removeEventFilter(this);
    }
    d->children.clear();
    d->watched = nullptr;

    if (d->types.isEmpty() || !watched)
        return;

    d->watched = watched;
    watched->installEventFilter(this);
    if (d->flags & Recursive) {
        const QList<QWidget *> below = watched->findChildren<QWidget *>();
        for (QWidget *widget : below) {
            d->children.insert(widget, widget);
            widget->installEventFilter(this);
        }
    }
}

bool CEventChildren::eventFilter(QObject *object, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!d->types.contains(type))
        return false;

    const bool inSet = d->filtered(object);
    if (inSet && object->isWidgetType()) {
        if (type == QEvent::Enter)
            emit childWidgetEntered(static_cast<QWidget *>(object));
        else if (type == QEvent::Leave)
            emit childWidgetLeaved(static_cast<QWidget *>(object));
    }

    // With Recursive, a filtered child counts as a parent too, which is how deeper generations are
    // noticed.
    const bool parentWatched = object == d->watched || ((d->flags & Recursive) && inSet);
    if (parentWatched && (type == QEvent::ChildAdded || type == QEvent::ChildRemoved)) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (!child || !child->isWidgetType())
            return false;
        if (type == QEvent::ChildAdded) {
            // ChildAdded can arrive while the child's base constructor is still running, so a slot
            // must not rely on its subclass yet.
            d->children.insert(child, child);
            child->installEventFilter(this);
            emit childWidgetAdded(static_cast<QWidget *>(child));
        } else {
            d->children.remove(child);
            child->removeEventFilter(this);
            emit childWidgetRemoved(widgetPointer(child));
        }
    }
    return false;
}
