/*
 * Paints a separator as one filled rectangle whose place and length come from the stored offset
 * and margins. The theme or the caller fills these through the setters, each of which ignores an
 * unchanged value and otherwise asks for a repaint. paintEvent rounds the measures to device
 * pixels and takes its opacity from the inactive animation.
 */
#include "uilib/widgets/cdelimiter.h"

#include <QPainter>

#include <cmath>

#include "uilib/animation/canimationinactive.h"
#include "uilib/paint/cpainter.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

struct CDelimiter::Private
{
    QColor color;
    // Thickness the widget asks of its layout, apart from lineWidth, the thickness of the drawn
    // line.
    int extent = 1;
    int lineWidth = 1;
    int lineOffset = 0;
    int startMargin = 0;
    int endMargin = 0;
    Qt::Orientation orientation = Qt::Horizontal;
    CAnimationInactive *disabled = nullptr;
};

CDelimiter::CDelimiter(int styleType, Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent), CDrawable(styleType), d(new Private)
{
    setAutoFillBackground(false);
    d->orientation = orientation;
    // The line grows along its direction and keeps its extent across it.
    if (orientation == Qt::Horizontal)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    d->disabled = new CAnimationInactive(1, this);
    d->disabled->setWidget(this);
    // A negative style type leaves the fields at their defaults, so the caller has to set at least
    // a colour before anything shows.
    if (styleType >= 0)
        applyStyle();
}

CDelimiter::~CDelimiter()
{
    delete d;
}

void CDelimiter::applyStyle()
{
    if (!isStyled())
        return;
    if (Cpalette *theme = CStyle::current())
        theme->setupDelimiter(this, styleType());
}

void CDelimiter::setColor(const QColor &color)
{
    if (color == d->color)
        return;
    d->color = color;
    update();
}

void CDelimiter::setExtent(int extent)
{
    if (extent == d->extent)
        return;
    d->extent = extent;
    // The extent is part of sizeHint, so the layout has to hear of it; the other setters change
    // only the painting.
    updateGeometry();
    update();
}

void CDelimiter::setLineOffset(int offset)
{
    if (offset == d->lineOffset)
        return;
    d->lineOffset = offset;
    update();
}

void CDelimiter::setStartMargin(int margin)
{
    if (margin == d->startMargin)
        return;
    d->startMargin = margin;
    update();
}

void CDelimiter::setEndMargin(int margin)
{
    if (margin == d->endMargin)
        return;
    d->endMargin = margin;
    update();
}

QColor CDelimiter::color() const
{
    return d->color;
}

int CDelimiter::extent() const
{
    return d->extent;
}

int CDelimiter::lineOffset() const
{
    return d->lineOffset;
}

int CDelimiter::startMargin() const
{
    return d->startMargin;
}

int CDelimiter::endMargin() const
{
    return d->endMargin;
}

Qt::Orientation CDelimiter::orientation() const
{
    return d->orientation;
}

CAnimationInactive *CDelimiter::disabledAnimation() const
{
    return d->disabled;
}

QSize CDelimiter::sizeHint() const
{
    // The length is 0 because the expanding policy supplies it: a horizontal line of extent 9 asks
    // for 0 by 9.
    return d->orientation == Qt::Horizontal ? QSize(0, d->extent) : QSize(d->extent, 0);
}

void CDelimiter::paintEvent(QPaintEvent *)
{
    CPainter context(this);
    QPainter *p = context.painter();
    const double r = context.devicePixelRatio();
    // Rounds to whole device pixels and back. At ratio 1.5 a width of 1 becomes 1.5, rounds to 2
    // and is drawn as 1.33 units, exactly two device pixels, so its edges stay sharp.
    const auto snap = [r](double v) { return std::round(v * r) / r; };
    const bool horizontal = d->orientation == Qt::Horizontal;
    const double lineWidth = snap(d->lineWidth);
    const double offset = snap(d->lineOffset);
    const double start = snap(d->startMargin);
    const double end = snap(d->endMargin);
    // A width of 100 with margins of 10 and 10 leaves 80. Margins larger than the widget make this
    // negative, and nothing is drawn.
    const double length = snap(horizontal ? width() : height()) - start - end;
    p->setOpacity(d->disabled->opacity());
    const QRectF line = horizontal ? QRectF(start, offset, length, lineWidth) : QRectF(offset, start, lineWidth, length);
    if (d->color.isValid() && length > 0)
        p->fillRect(line, d->color);
}
