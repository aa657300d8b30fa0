/*
 * Computes where rectangles go: kept on a screen, set beside an anchor, aligned in or fitted into
 * another, or converted from widget to global coordinates. The placing functions work on copies
 * and return the result, while fitToScreen() and screenAt() also ask the application for its
 * current screens. Integer QRect edges are inclusive, right() being left() + width() - 1, and the
 * gap and limit arithmetic depends on that.
 */
#include "uilib/helpers/recthelpers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <cmath>

QRect fitToScreen(const QRect &reference, const QRect &rect, int step, int margin)
{
    QScreen *screen = screenAt(reference.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return rect;
    const QRect area = screen->availableGeometry();
    // The last pixel column and row of the area: a rectangle's right and
    // bottom edges are its own last pixels too.
    const int leftLimit = area.x();
    const int rightLimit = area.right();
    int topLimit = area.y();
    const int bottomLimit = area.bottom();
    // The remainder is cut off at the top, the bottom limit staying put. With height 1040, margin
    // 4 and step 25, 1032 % 25 = 7 rows go, and the remaining 1033 less 8 is 1025, or 41 steps.
    if (step > 1)
        topLimit += (area.height() - 2 * margin) % step;

    QRect r = rect;
    if (r.left() < leftLimit)
        r.moveLeft(leftLimit);
    if (r.right() > rightLimit)
        r.moveLeft(r.left() - (r.right() - rightLimit));
    // Only a rectangle wider than the area is still out on the left here, and it is cropped rather
    // than moved. In an area of columns 0 to 99, one 120 wide ends at -20 to 99 after the shift
    // and is cut to 0 to 99.
    if (r.left() < leftLimit)
        r.setLeft(leftLimit);

    if (r.top() < topLimit)
        r.moveTop(topLimit);
    if (r.bottom() > bottomLimit)
        r.moveTop(r.top() - (r.bottom() - bottomLimit));
    if (r.top() < topLimit)
        r.setTop(topLimit);
    return r;
}

QRect placeBeside(const QRect &anchor, const QRect &rect, Qt::Edge side, int alignment, QPoint offset)
{
    const int gap = offset.x();
    const int shift = offset.y();
    QRect r = rect;
    switch (side) {
    case Qt::TopEdge:
        // The extra 1 allows for the inclusive bottom edge: anchor top 100 and gap 4 give bottom
        // 95, leaving rows 96 to 99 free.
        r.moveBottom(anchor.top() - gap - 1);
        break;
    case Qt::LeftEdge:
        r.moveRight(anchor.left() - gap - 1);
        break;
    case Qt::RightEdge:
        r.moveLeft(anchor.left() + anchor.width() + gap);
        break;
    case Qt::BottomEdge:
        r.moveTop(anchor.top() + anchor.height() + gap);
        break;
    }

    // The whole value is compared, not single bits, so combined flags match no case and leave the
    // position as it is. This runs after the side was applied, so an alignment along the same axis
    // as the gap overwrites it.
    switch (alignment) {
    case Qt::AlignLeft:
        r.moveLeft(anchor.left() + shift);
        break;
    case Qt::AlignRight:
        r.moveRight(anchor.right() + shift);
        break;
    case Qt::AlignHCenter:
        r.moveCenter(QPoint(anchor.center().x() + shift, r.center().y()));
        break;
    case Qt::AlignJustify:
        if (side == Qt::TopEdge || side == Qt::BottomEdge) {
            // Moves only as far as needed to cover the anchor. For an anchor at 100 to 199, a
            // rectangle at 150 to 269 moves to 100 to 219, while one already reaching past both
            // ends stays.
            if (r.left() > anchor.left() + shift)
                r.moveLeft(anchor.left() + shift);
            else if (r.right() < anchor.right() + shift)
                r.moveRight(anchor.right() + shift);
        } else if (side == Qt::LeftEdge || side == Qt::RightEdge) {
            if (r.top() > anchor.top() + shift)
                r.moveTop(anchor.top() + shift);
            else if (r.bottom() < anchor.bottom() + shift)
                r.moveBottom(anchor.bottom() + shift);
        }
        break;
    case Qt::AlignTop:
        r.moveTop(anchor.top() + shift);
        break;
    case Qt::AlignBottom:
        r.moveBottom(anchor.bottom() + shift);
        break;
    case Qt::AlignVCenter:
        r.moveCenter(QPoint(r.center().x(), anchor.center().y() + shift));
        break;
    default:
        break;
    }
    return r;
}

QRect alignedRect(int alignment, const QRect &outer, QSize size, bool clip)
{
    if (size == outer.size())
        return outer;
    QRect r(outer.topLeft(), size);
    if (alignment & Qt::AlignLeft)
        r.moveLeft(outer.left());
    // Each flag is tested as a bit, and a later match on the same axis wins. An odd remainder goes
    // to the right: width 5 in 10 leaves 2 on the left and 3 on the right.
    if (alignment & Qt::AlignHCenter)
        r.moveLeft(outer.x() + (outer.width() - r.width()) / 2);
    if (alignment & Qt::AlignRight)
        r.moveRight(outer.right());
    if (alignment & Qt::AlignTop)
        r.moveTop(outer.top());
    if (alignment & Qt::AlignVCenter)
        r.moveTop(outer.y() + (outer.height() - r.height()) / 2);
    if (alignment & Qt::AlignBottom)
        r.moveBottom(outer.bottom());
    return clip ? r.intersected(outer) : r;
}

QRectF alignedRectF(int alignment, const QRectF &outer, QSizeF size, bool clip)
{
    if (qFuzzyCompare(size.width(), outer.width()) && qFuzzyCompare(size.height(), outer.height()))
        return outer;
    QRectF r(QPointF(0, 0), size);
    if (alignment & Qt::AlignLeft)
        r.moveLeft(outer.left());
    // Halves are kept here, unlike in the integer version: width 5 in 10 leaves 2.5 on both sides.
    if (alignment & Qt::AlignHCenter)
        r.moveLeft(outer.x() + (outer.width() - r.width()) / 2.0);
    if (alignment & Qt::AlignRight)
        r.moveRight(outer.right());
    if (alignment & Qt::AlignTop)
        r.moveTop(outer.top());
    if (alignment & Qt::AlignVCenter)
        r.moveTop(outer.y() + (outer.height() - r.height()) / 2.0);
    if (alignment & Qt::AlignBottom)
        r.moveBottom(outer.bottom());
    return clip ? r.intersected(outer) : r;
}

QRect fitRect(const QRect &rect, const QRect &bounds, Qt::AspectRatioMode mode)
{
    // This mode crops in place without moving, so a rectangle wholly outside the bounds comes back
    // empty.
    if (mode == Qt::IgnoreAspectRatio)
        return rect.intersected(bounds);
    QRect r = rect;
    // A rectangle that already fits keeps its size and is only moved. With Qt::KeepAspectRatio,
    // 400x100 in bounds of 200x200 becomes 200x50.
    if (r.width() > bounds.width() || r.height() > bounds.height())
        r.setSize(r.size().scaled(bounds.size(), mode));
    if (r.left() < bounds.left())
        r.moveLeft(bounds.left());
    if (r.top() < bounds.top())
        r.moveTop(bounds.top());
    if (r.right() > bounds.right())
        r.moveRight(bounds.right());
    if (r.bottom() > bounds.bottom())
        r.moveBottom(bounds.bottom());
    return r;
}

QRect globalRect(QWidget *widget)
{
    if (!widget)
        return QRect();
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QPoint nativeToWidgetPos(QWidget *widget, CNativePoint nativePos)
{
    if (!widget)
        return QPoint();
    QWidget *window = widget->window();
    QWindow *handle = window ? window->windowHandle() : nullptr;
    QPlatformWindow *platformWindow = handle ? handle->handle() : nullptr;
    // There is no platform window until the native window has been created; (0, 0) is the answer
    // then.
    if (!platformWindow)
        return QPoint();
    // The native geometry is in device pixels of the screen, like the point.
    const QPoint client = QPoint(nativePos.x, nativePos.y) - platformWindow->geometry().topLeft();
    // The window origin is subtracted before dividing, because the ratio belongs to this window
    // and not to the whole desktop. Native (1300, 700) in a window at (1000, 400) with ratio 1.5
    // gives (200, 200); a widget at (20, 30) in that window then gets (180, 170).
    const double ratio = handle->devicePixelRatio();
    const QPoint logical(qRound(client.x() / ratio), qRound(client.y() / ratio));
    return logical - widget->mapTo(window, QPoint(0, 0));
}

QScreen *screenAt(const QPoint &globalPos)
{
    // A screen's virtual siblings include the screen itself, so one pass tests a whole virtual
    // desktop; this set keeps the outer loop from testing it again for its other screens.
    QSet<QScreen *> visited;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        if (visited.contains(screen))
            continue;
        const QList<QScreen *> siblings = screen->virtualSiblings();
        for (QScreen *sibling : siblings) {
            // Grown by one pixel to the right and below: a screen of columns 0 to 1919 also
            // accepts 1920. If a neighbour starts there, the one listed first wins.
            if (sibling->geometry().adjusted(0, 0, 1, 1).contains(globalPos))
                return sibling;
            visited.insert(sibling);
        }
    }
    return nullptr;
}
