/*
 * Computes a window's logical geometry from its platform window, or returns the stored geometry
 * when there is no platform window yet.
 */
#include "uilib/patches/qtpatchstate.h"

#include <QWindow>
#include <qpa/qplatformwindow.h>
#include <private/qhighdpiscaling_p.h>
#include <private/qwindow_p.h>

namespace Glob::QtPatch {

// Logical geometry from the native one; the same formula for top-level and
// child windows.
QRect windowGeometry(const QWindow *window)
{
    QWindow *w = const_cast<QWindow *>(window);
    const QPlatformWindow *platformWindow = w->handle();
    if (!platformWindow)
        return qt_window_private(w)->geometry;

    const QHighDpiScaling::ScaleAndOrigin so = QHighDpiScaling::scaleAndOrigin(window);
    const QRect n = platformWindow->geometry();
    const qreal inverse = 1 / so.factor;
    // Distances from the origin are scaled, not the origin itself: with factor 2 and origin x
    // 1920, native left 2120 becomes 1920 + 100 = 2020.
    return QRect(so.origin.x() + qRound((n.left() - so.origin.x()) * inverse),
                 so.origin.y() + qRound((n.top() - so.origin.y()) * inverse),
                 qRound(n.width() * inverse), qRound(n.height() * inverse));
}

} // namespace Glob::QtPatch
