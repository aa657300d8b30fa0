#include "uilib/platform/cmousehook.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <private/qhighdpiscaling_p.h>

namespace {

CMouseHook::Message messageOf(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: {
        const bool client = event->type() == QEvent::MouseButtonPress;
        switch (static_cast<const QMouseEvent *>(event)->button()) {
        case Qt::LeftButton:
            return client ? CMouseHook::LeftButtonDown : CMouseHook::NcLeftButtonDown;
        case Qt::RightButton:
            return client ? CMouseHook::RightButtonDown : CMouseHook::NcRightButtonDown;
        case Qt::MiddleButton:
            return client ? CMouseHook::MiddleButtonDown : CMouseHook::NcMiddleButtonDown;
        default:
            return CMouseHook::NoMessage;
        }
    }
    case QEvent::MouseMove:
        return CMouseHook::MouseMove;
    default:
        return CMouseHook::NoMessage;
    }
}

} // namespace

CMouseHook::CMouseHook(Procedure procedure)
    : m_procedure(procedure)
{
}

CMouseHook *CMouseHook::install(Procedure procedure)
{
    if (!procedure || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    auto *hook = new CMouseHook(procedure);
    QCoreApplication::instance()->installEventFilter(hook);
    return hook;
}

bool CMouseHook::uninstall(CMouseHook *hook)
{
    if (!hook)
        return false;
    delete hook;
    return true;
}

QPoint CMouseHook::toNativeScreenPos(const QPointF &logical, const QWindow *window)
{
    if (!window)
        return logical.toPoint();
    return QHighDpi::toNativePixels(logical, window).toPoint();
}

QPoint CMouseHook::fromNativeScreenPos(const QPoint &native, const QWindow *window)
{
    // A window's own screen; else the screen under the native point decides
    // the factor (the primary screen only names the desktop it belongs to).
    if (window)
        return QHighDpi::fromNativePixels(QPointF(native), window).toPoint();
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return native;
    return QHighDpi::fromNativePixels(native, screen);
}

bool CMouseHook::eventFilter(QObject *watched, QEvent *event)
{
    // Only what reaches windows, so each event counts once: widgets get copies later.
    if (!watched->isWindowType())
        return false;
    const Message message = messageOf(event);
    if (message == NoMessage)
        return false;
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    m_procedure(message, toNativeScreenPos(mouse->screenPos(), static_cast<QWindow *>(watched)));
    return false;
}
