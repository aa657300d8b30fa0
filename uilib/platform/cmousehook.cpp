#include "uilib/platform/cmousehook.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <private/qguiapplication_p.h>
#include <private/qhighdpiscaling_p.h>

#include <xcb/xcb.h>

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

// Qt drops presses on a window that a modal dialog blocks before any event
// is made of them; the X server still tells of them.
class BlockedPressFilter : public QAbstractNativeEventFilter
{
public:
    explicit BlockedPressFilter(CMouseHook::Procedure procedure)
        : m_procedure(procedure)
    {
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_BUTTON_PRESS)
            return false;
        const auto *press = static_cast<const xcb_button_press_event_t *>(message);
        CMouseHook::Message kind = CMouseHook::NoMessage;
        switch (press->detail) {
        case 1:
            kind = CMouseHook::LeftButtonDown;
            break;
        case 2:
            kind = CMouseHook::MiddleButtonDown;
            break;
        case 3:
            kind = CMouseHook::RightButtonDown;
            break;
        default:
            return false;
        }
        const QWindowList windows = QGuiApplication::allWindows();
        for (QWindow *window : windows) {
            if (window->handle() && window->winId() == press->event) {
                if (QGuiApplicationPrivate::instance()->isWindowBlocked(window))
                    m_procedure(kind, QPoint(press->root_x, press->root_y));
                break;
            }
        }
        return false;
    }

private:
    CMouseHook::Procedure m_procedure;
};

} // namespace

CMouseHook::CMouseHook(Procedure procedure)
    : m_procedure(procedure)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        m_blockedPresses.reset(new BlockedPressFilter(procedure));
        QCoreApplication::instance()->installNativeEventFilter(m_blockedPresses.data());
    }
}

CMouseHook::~CMouseHook()
{
    if (m_blockedPresses && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(m_blockedPresses.data());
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
