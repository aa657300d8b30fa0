/*
 * Prepares either its own painter or a borrowed one for a single paint. Both constructors end in
 * beginPaint, which saves the painter state and computes the rectangle; the destructor undoes the
 * save, so a borrowed painter must outlive this object. Without an active painter nothing is
 * saved, the ratio stays 1 and the rectangle stays empty.
 */
#include "uilib/paint/cpainter.h"

#include <QPaintDevice>
#include <QPainter>
#include <QStyleOption>

#include <cmath>

#include "uilib/paint/paintprimitives.h"

struct CPainter::Private
{
    QPainter own;
    QPainter *borrowed = nullptr;
    double devicePixelRatio = 1.0;
    QRectF rect;
    bool saved = false;
};

CPainter::CPainter(QPaintDevice *device)
    : d(new Private)
{
    if (device)
        d->own.begin(device);
    beginPaint(device ? QRect(0, 0, device->width(), device->height()) : QRect());
}

CPainter::CPainter(QPainter *painter, const QStyleOption *option)
    : d(new Private)
{
    d->borrowed = painter;
    beginPaint(option ? option->rect : QRect());
}

CPainter::~CPainter()
{
    // Restores only what beginPaint saved, and skips it if the painter has ended meanwhile and has
    // no device.
    QPainter *p = painter();
    if (d->saved && p->device())
        p->restore();
}

QPainter *CPainter::painter() const
{
    return d->borrowed ? d->borrowed : &d->own;
}

double CPainter::devicePixelRatio() const
{
    return d->devicePixelRatio;
}

QRectF CPainter::rect() const
{
    return d->rect;
}

QRectF CPainter::alignRect(const QRectF &rect) const
{
    return alignRectToPixels(d->devicePixelRatio, rect);
}

QMarginsF CPainter::alignMargins(const QMarginsF &margins) const
{
    return alignMarginsToPixels(d->devicePixelRatio, margins);
}

void CPainter::beginPaint(const QRect &r)
{
    QPainter *p = painter();
    if (!p || !p->device())
        return;
    p->save();
    d->saved = true;
    d->devicePixelRatio = p->device()->devicePixelRatioF();
    const double ratio = d->devicePixelRatio;

    double x = r.x(), y = r.y(), width = r.width(), height = r.height();
    if (!isWholeRatio(ratio)) {
        const QTransform t = p->deviceTransform();
        const double dx = t.dx(), dy = t.dy();
        const double ex = std::round(dx) - dx;
        const double ey = std::round(dy) - dy;
        p->translate(ex / ratio, ey / ratio);

        // Each edge goes to the device pixel nearest to where it lay before.
        const double x0 = x, y0 = y;
        // u and w are the top-left corner in device pixels before the shift; vx and vy are how far
        // the shift misses its rounded position. With ratio 1.5, dx 10.5, x 0 and width 5, the
        // origin moves to 11, x stays 0 and the right edge stays at 18, so width shrinks to about
        // 4.67.
        const double u = x * ratio + dx;
        const double w = y * ratio + dy;
        const double vx = ex - (std::round(u) - u);
        const double vy = ey - (std::round(w) - w);
        x -= vx / ratio;
        y -= vy / ratio;
        const double c = (x0 + width) * ratio + dx;
        const double e = (y0 + height) * ratio + dy;
        width -= (ex - (std::round(c) - c) - vx) / ratio;
        height -= (ey - (std::round(e) - e) - vy) / ratio;
    }
    d->rect = QRectF(x, y, width, height);
}
