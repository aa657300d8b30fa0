/*
 * Finds the widget at a global position, recursing through mouse-transparent windows and restoring
 * each one's input region on the way back.
 */
#include "uilib/patches/qtpatchstate.h"
#include "uilib/patches/windowmask.h"
#include "uilib/platform/cwindowregion.h"

#include <QApplication>

#include <cmath>

namespace Glob::QtPatch {

// A mouse-transparent top-level window is looked through by cutting a small
// hole into its input shape, which repaints nothing, and asking again.
QWidget *widgetAt(const QPoint &pos)
{
    QWidget *top = QApplication::topLevelAt(pos);
    if (!top)
        return nullptr;
    if (!top->testAttribute(Qt::WA_TransparentForMouseEvents)) {
        QWidget *child = top->childAt(top->mapFromGlobal(pos));
        return child ? child : top;
    }

    const qreal ratio = top->devicePixelRatioF();
    const HRGN saved = CWindowRegion::get(top->internalWinId(), CWindowRegion::Input);

    QRegion working;
    if (saved) {
        working = saved->rects;
    } else {
        // The two-point QRect includes its last pixel, hence the - 1: width 101 at ratio 1.5 gives
        // 152 pixels, 0 to 151.
        const QRect r = top->rect();
        working = QRect(QPoint(qRound(r.x() * ratio), qRound(r.y() * ratio)),
                        QPoint(qRound((r.x() + r.width()) * ratio) - 1,
                               qRound((r.y() + r.height()) * ratio) - 1));
    }
    const QPoint local = top->mapFromGlobal(pos);
    // At ratio 1.5, logical x 3 starts at 4.5, so the hole covers device pixels 4 and 5.
    const QRect hole(int(std::floor(local.x() * ratio)), int(std::floor(local.y() * ratio)), 2, 2);
    working = working.xored(hole);
    setWindowRegion(top, CWindowRegion::create(working), false);

    QWidget *result = nullptr;
    // If top is still found, recursing would repeat without end.
    if (QApplication::topLevelAt(pos) != top)
        result = widgetAt(pos);

    // A null saved removes the region again.
    setWindowRegion(top, saved, false);
    return result;
}

} // namespace Glob::QtPatch
