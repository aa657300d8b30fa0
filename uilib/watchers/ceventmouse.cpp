/*
 * Passes the messages of one shared mouse hook on as Qt signals. The first constructor installs
 * the hook with the static mouseHookProc() as its callback, and the destructor that empties the
 * instance list uninstalls it. The callback drops repeated move positions, reduces client and
 * non-client presses to the same button value, and then emits on a weak snapshot of the list, so a
 * slot may create or delete instances during delivery.
 */
#include "uilib/watchers/ceventmouse.h"

#include <QList>
#include <QPointer>

namespace {

CMouseHook *hook = nullptr;
QPoint lastMovePos; // shared by all instances, so a move counts once

QList<CEventMouse *> &instances()
{
    static QList<CEventMouse *> list;
    return list;
}

// A slot may delete instances, also its own sender: emit through weak references.
QList<QPointer<CEventMouse>> liveInstances()
{
    QList<QPointer<CEventMouse>> live;
    for (CEventMouse *instance : qAsConst(instances()))
        live.append(instance);
    return live;
}

} // namespace

CEventMouse::CEventMouse(QObject *parent)
    : QObject(parent)
{
    if (!hook)
        hook = CMouseHook::install(&CEventMouse::mouseHookProc);
    // Without a hook this instance stays silent; a later one tries again.
    if (hook)
        instances().append(this);
}

CEventMouse::~CEventMouse()
{
    instances().removeAll(this);
    // A failed uninstall leaves the pointer set, so the next instance reuses that hook instead of
    // installing a second one.
    if (instances().isEmpty() && hook && CMouseHook::uninstall(hook))
        hook = nullptr;
}

void CEventMouse::mouseHookProc(CMouseHook::Message message, const QPoint &point)
{
    Qt::MouseButton button = Qt::NoButton;
    switch (message) {
    case CMouseHook::LeftButtonDown:
    case CMouseHook::NcLeftButtonDown:
        button = Qt::LeftButton;
        break;
    case CMouseHook::RightButtonDown:
    case CMouseHook::NcRightButtonDown:
        button = Qt::RightButton;
        break;
    case CMouseHook::MiddleButtonDown:
    case CMouseHook::NcMiddleButtonDown:
        button = Qt::MiddleButton;
        break;
    case CMouseHook::MouseMove:
        if (point == lastMovePos)
            return;
        lastMovePos = point;
        for (const QPointer<CEventMouse> &instance : liveInstances()) {
            if (instance)
                emit instance->mouseMoved(point);
        }
        return;
    case CMouseHook::NoMessage:
        return;
    }
    for (const QPointer<CEventMouse> &instance : liveInstances()) {
        if (instance)
            emit instance->mousePressed(point, button);
    }
}
