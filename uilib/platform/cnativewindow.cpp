/*
 * Reads what Qt's platform layer and xcb know of a widget's native window, without making one:
 * until Qt has created it, the handle is 0 and the rectangle empty. The metrics are constants, and
 * the event test looks at raw xcb events.
 */
#include "uilib/platform/cnativewindow.h"

#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>
#include <xcb/xcb.h>

int nativeMetric(NativeMetric metric)
{
    // The values of a standard desktop theme; X11 has no such metrics.
    switch (metric) {
    case NativeMetric::PaddedBorder: return 4;
    case NativeMetric::FrameHeight: return 4;
    case NativeMetric::CaptionHeight: return 23;
    }
    return 0;
}

static QPlatformWindow *platformWindowOf(const QWidget *widget)
{
    const QWidget *window = widget ? widget->window() : nullptr;
    // Any link of the chain from widget to platform window may still be null.
    const QWindow *handle = window ? window->windowHandle() : nullptr;
    return handle ? handle->handle() : nullptr;
}

WId nativeWindowHandle(const QWidget *widget)
{
    QPlatformWindow *platformWindow = platformWindowOf(widget);
    return platformWindow ? platformWindow->winId() : 0;
}

QRect nativeWindowRect(const QWidget *widget)
{
    QPlatformWindow *platformWindow = platformWindowOf(widget);
    return platformWindow ? platformWindow->geometry() : QRect();
}

bool isNativeGeometryChange(const QByteArray &eventType, const void *message, WId window)
{
    if (!message || !window || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit only marks an event sent by another client, so 0x96 counts as 0x16, configure
    // notify.
    if ((event->response_type & 0x7f) != XCB_CONFIGURE_NOTIFY)
        return false;
    return static_cast<const xcb_configure_notify_event_t *>(message)->window == window;
}
