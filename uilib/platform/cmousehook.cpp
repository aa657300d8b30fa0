/*
 * Reports mouse presses and moves to one procedure from two sources. The hook is an event filter
 * on the application and translates the mouse events Qt delivers to windows. On xcb a native
 * filter adds the presses on windows blocked by a modal dialog, for which Qt makes no event. The
 * sources do not overlap, because the native one skips windows that are not blocked. Both pass
 * native screen pixels and let the event go on.
 */
#include "uilib/platform/cmousehook.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <private/qguiapplication_p.h>
#include <private/qhighdpiscaling_p.h>

#include <qpa/qplatformnativeinterface.h>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace {

CMouseHook::Message messageOf(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: {
        // The same button gives a different message depending on whether the press fell in the
        // client area or on the frame.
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

CMouseHook::Message pressOfButton(uint32_t button)
{
    // X numbers the middle button 2 and the right one 3. Wheel steps arrive as buttons 4 and up
    // and fall to the default.
    switch (button) {
    case 1:
        return CMouseHook::LeftButtonDown;
    case 2:
        return CMouseHook::MiddleButtonDown;
    case 3:
        return CMouseHook::RightButtonDown;
    default:
        return CMouseHook::NoMessage;
    }
}

// Qt drops presses on a window that a modal dialog blocks before any event
// is made of them; the X server still tells of them. Where the server speaks
// XInput 2, as Qt asks it to, real presses come as XI2 events and only
// presses sent by other clients as core ones.
class BlockedPressFilter : public QAbstractNativeEventFilter
{
public:
    explicit BlockedPressFilter(CMouseHook::Procedure procedure)
        : m_procedure(procedure)
    {
        auto *native = QGuiApplication::platformNativeInterface();
        auto *connection =
            static_cast<xcb_connection_t *>(native ? native->nativeResourceForIntegration("connection") : nullptr);
        const xcb_query_extension_reply_t *xinput =
            connection ? xcb_get_extension_data(connection, &xcb_input_id) : nullptr;
        // The opcode is assigned by the running server, so it has to be asked for. Without XInput
        // it stays -1 and generic events are ignored.
        if (xinput && xinput->present)
            m_xinputOpcode = xinput->major_opcode;
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit marks events sent by another client; it is masked off so that those presses
        // match too.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_BUTTON_PRESS) {
            const auto *press = static_cast<const xcb_button_press_event_t *>(message);
            reportIfBlocked(press->event, press->detail, QPoint(press->root_x, press->root_y));
        } else if (type == XCB_GE_GENERIC && m_xinputOpcode >= 0) {
            const auto *generic = static_cast<const xcb_ge_generic_event_t *>(message);
            // Event types in generic events are numbered per extension, so the type means nothing
            // until the extension matches.
            if (generic->extension == m_xinputOpcode && generic->event_type == XCB_INPUT_BUTTON_PRESS) {
                // The position comes in 1/65536 pixels: a root_x of 6586368, which is 100.5, is
                // reported as 100.
                const auto *press = static_cast<const xcb_input_button_press_event_t *>(message);
                // Fixed point, 16 bits of fraction.
                reportIfBlocked(press->event, press->detail, QPoint(press->root_x >> 16, press->root_y >> 16));
            }
        }
        return false;
    }

private:
    void reportIfBlocked(xcb_window_t target, uint32_t button, const QPoint &rootPos) const
    {
        const CMouseHook::Message kind = pressOfButton(button);
        if (kind == CMouseHook::NoMessage)
            return;
        const QWindowList windows = QGuiApplication::allWindows();
        for (QWindow *window : windows) {
            // handle() is tested first because winId() would create a native window for a QWindow
            // that has none.
            if (window->handle() && window->winId() == target) {
                // Presses on other windows reach eventFilter as Qt events; reporting them here as
                // well would count them twice.
                if (QGuiApplicationPrivate::instance()->isWindowBlocked(window))
                    m_procedure(kind, rootPos);
                return;
            }
        }
    }

    CMouseHook::Procedure m_procedure;
    int m_xinputOpcode = -1;
};

} // namespace

CMouseHook::CMouseHook(Procedure procedure)
    : m_procedure(procedure)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        m_blockedPresses.reset(new BlockedPressFilter(procedure));
        // The application does not own the filter; m_blockedPresses does, and the destructor takes
        // it off before it is freed.
        QCoreApplication::instance()->installNativeEventFilter(m_blockedPresses.data());
    }
}

CMouseHook::~CMouseHook()
{
    // m_blockedPresses is null on platforms other than xcb, and the application may already be
    // gone when the hook is deleted.
    if (m_blockedPresses && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(m_blockedPresses.data());
}

CMouseHook *CMouseHook::install(Procedure procedure)
{
    // The cast gives null both without an application and with a plain QCoreApplication, which has
    // no windows.
    if (!procedure || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    auto *hook = new CMouseHook(procedure);
    // Installed on the application object, the filter sees the events of all objects in the GUI
    // thread, which is why eventFilter first sorts out the windows.
    QCoreApplication::instance()->installEventFilter(hook);
    return hook;
}

bool CMouseHook::uninstall(CMouseHook *hook)
{
    if (!hook)
        return false;
    // Destroying a QObject also removes it from the objects it filters, so no removeEventFilter is
    // needed.
    delete hook;
    return true;
}

QPoint CMouseHook::toNativeScreenPos(const QPointF &logical, const QWindow *window)
{
    // Without a window there is no scale factor to go by, so the position is just rounded: (10.6,
    // 3.2) gives (11, 3).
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
    // The cast holds because messageOf returns a message for mouse event types alone, and the
    // window check above does the same for the QWindow cast below.
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    m_procedure(message, toNativeScreenPos(mouse->screenPos(), static_cast<QWindow *>(watched)));
    return false;
}
