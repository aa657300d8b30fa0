/*
 * Turns painter paths into pixel regions and applies them as window masks. A path is painted on a
 * bitmap, read back as a device-pixel region, and then set natively on a top-level window or
 * scaled down for QWidget::setMask. The widgetAtPatched flag in the patch state picks the way.
 */
#include "uilib/patches/windowmask.h"
#include "uilib/patches/qtpatchstate.h"

#include <QBitmap>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace Glob {

void setWindowRegion(QWidget *widget, HRGN region, bool redraw)
{
    QWidget *top = widget ? widget->window() : nullptr;
    // Removing a region needs no native window; applying one makes it.
    const WId window = !top ? 0 : region ? top->winId() : top->internalWinId();
    if (!window && !region)
        return;
    const auto kind = redraw ? CWindowRegion::Visible : CWindowRegion::Input;
    // A region that set refuses is destroyed here, so callers must not use it after the call in
    // either case.
    if (!CWindowRegion::set(window, kind, region))
        CWindowRegion::destroy(region);
}

void clearWindowMask(QWidget *widget)
{
    widget->setMask(QRegion());
    if (QtPatch::state().widgetAtPatched && widget->window())
        setWindowRegion(widget, nullptr, true);
}

QRegion scaleRegion(const QRegion &region, double factor)
{
    QRegion result;
    for (const QRect &r : region) {
        // At ratio 2 the factor is 0.5: x 3 with width 3 becomes x 1 with width 2.
        result += QRect(int(std::floor(r.x() * factor)), int(std::floor(r.y() * factor)),
                        int(std::ceil(r.width() * factor)), int(std::ceil(r.height() * factor)));
    }
    return result;
}

void setWindowMask(QWidget *widget, const QRegion &deviceRegion)
{
    if (QtPatch::state().widgetAtPatched && widget->isWindow()) {
        // An empty region leaves the native mask as it is; clearWindowMask removes it.
        if (!deviceRegion.isEmpty())
            setWindowRegion(widget, CWindowRegion::create(deviceRegion), true);
        return;
    }
    widget->setMask(scaleRegion(deviceRegion, 1 / widget->devicePixelRatioF()));
}

QRegion regionFromPath(double devicePixelRatio, QSize size, QPoint offset, const QPainterPath &path,
                       double penWidth, bool inverted, bool whitePen)
{
    // Set pixels (color1) are black, clear ones (color0) white.
    QBitmap bitmap(qRound(size.width() * devicePixelRatio), qRound(size.height() * devicePixelRatio));
    if (bitmap.isNull())
        return QRegion();
    bitmap.setDevicePixelRatio(devicePixelRatio);
    bitmap.fill(inverted ? Qt::color1 : Qt::color0);
    {
        // The block ends the painter before the bitmap is read.
        QPainter painter(&bitmap);
        const double d = bitmap.devicePixelRatioF();
        // The pen is rounded to whole device pixels: width 1 at ratio 1.5 becomes 2 / 1.5, which
        // is 2 pixels. A result of 0 is Qt's cosmetic pen, still one pixel wide.
        painter.setPen(QPen(whitePen ? Qt::color0 : Qt::color1, std::round(penWidth * d) / d,
                            Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(inverted ? Qt::color0 : Qt::color1);
        painter.translate(offset);
        painter.drawPath(path);
    }
    return QRegion(bitmap);
}

void setWindowMaskFromPath(QWidget *widget, QSize size, QPoint offset, const QPainterPath &path,
                           double penWidth, bool inverted, bool whitePen)
{
    setWindowMask(widget, regionFromPath(widget->devicePixelRatioF(), size, offset, path, penWidth,
                                         inverted, whitePen));
}

} // namespace Glob
