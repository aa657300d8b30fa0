/*
 * Paints a radio button indicator into a fresh pixmap: a filled ring first, then a dot on top of
 * it. The setters only store sizes and state colours, and applyStyle() hands the icon to the
 * current palette for setup. paint() reads the stored values and the animation's checked progress
 * anew on each call.
 */
#include "uilib/icons/radioicon.h"

#include <QPainter>
#include <QPen>

#include <cmath>

#include "uilib/animation/canimationwidget.h"
#include "uilib/paint/colormixing.h"
#include "uilib/paint/paintprimitives.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

struct CAnimationIcon::RadioIcon::Private
{
    int dotInset = 0;
    int ringWidth = 0;
    StateColors fillColors;
    StateColors ringColors;
    StateColors dotColors;
};

CAnimationIcon::RadioIcon::RadioIcon()
    : CDrawable(-1), d(new Private)
{
}

CAnimationIcon::RadioIcon::~RadioIcon()
{
    delete d;
}

bool CAnimationIcon::RadioIcon::isValid() const
{
    return true;
}

void CAnimationIcon::RadioIcon::applyStyle()
{
    // Without a current palette the stored values stay as they are.
    if (Cpalette *theme = CStyle::current())
        theme->setupIndicatorIcon(this);
}

QPixmap CAnimationIcon::RadioIcon::paint(double ratio, const QSize &size, const QColor &,
                                         const CAnimationWidget *animation) const
{
    QPixmap pm = makeFilledPixmap(size.isValid() ? size : this->size(), ratio, Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r = alignRectToPixels(ratio, QRectF(0, 0, pm.width() / ratio, pm.height() / ratio));
    // Without an animation the icon is painted as unchecked, at progress 0.
    const double t = animation ? animation->checkedProgress() : 0.0;
    const bool checked = animation && animation->isChecked();

    // The width is rounded to whole device pixels: 1 at ratio 1.5 becomes 2 device pixels, or 1.33
    // logical ones.
    const QPen ring(mixStateColor(d->ringColors, animation), std::round(ratio * d->ringWidth) / ratio,
                    Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    // A QPen of width 0 would still draw a hairline, so a ring without width gets no pen at all.
    p.setPen(d->ringWidth > 0 ? ring : QPen(Qt::NoPen));
    p.setBrush(mixStateColor(d->fillColors, animation));
    drawRoundedRect(&p, r, r.height() / 2, false);

    const QRectF inner = r.adjusted(d->dotInset, d->dotInset, -d->dotInset, -d->dotInset);
    // Only a checked dot scales with the progress. An unchecked one keeps its full size, so
    // whether it shows rests on the dot colours alone.
    const QRectF dot = checked ? interpolateRect(QRectF(inner.center(), QSizeF(0, 0)), inner, t) : inner;
    p.setPen(Qt::NoPen);
    p.setBrush(mixStateColor(d->dotColors, animation));
    if (!dot.isEmpty())
        p.drawRoundedRect(dot, dot.height() / 2, dot.height() / 2);
    return pm;
}

void CAnimationIcon::RadioIcon::setDotInset(int inset)
{
    d->dotInset = inset;
}

void CAnimationIcon::RadioIcon::setBorderWidth(int width)
{
    d->ringWidth = width;
}

void CAnimationIcon::RadioIcon::setFillColors(const StateColors &colors)
{
    d->fillColors = colors;
}

void CAnimationIcon::RadioIcon::setBorderColors(const StateColors &colors)
{
    d->ringColors = colors;
}

void CAnimationIcon::RadioIcon::setDotColors(const StateColors &colors)
{
    d->dotColors = colors;
}

int CAnimationIcon::RadioIcon::dotInset() const
{
    return d->dotInset;
}

int CAnimationIcon::RadioIcon::borderWidth() const
{
    return d->ringWidth;
}

StateColors CAnimationIcon::RadioIcon::fillColors() const
{
    return d->fillColors;
}

StateColors CAnimationIcon::RadioIcon::borderColors() const
{
    return d->ringColors;
}

StateColors CAnimationIcon::RadioIcon::dotColors() const
{
    return d->dotColors;
}
