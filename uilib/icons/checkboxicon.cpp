/*
 * Draws a check box indicator from stored measures and colours instead of from an image file. The
 * setters only store values in the private data; paint() reads them afresh on each call and takes
 * progress and checked state from the animation it is given. Since no state of a particular button
 * is kept here, one object can serve many buttons.
 */
#include "uilib/icons/checkboxicon.h"

#include <QPainter>
#include <QPen>

#include <cmath>

#include "uilib/animation/canimationwidget.h"
#include "uilib/paint/colormixing.h"
#include "uilib/paint/paintprimitives.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

struct CAnimationIcon::CheckBoxIcon::Private
{
    int borderWidth = 0;
    int cornerRadius = 0;
    // At 0, the initial value, paint() draws no mark at all.
    double markWidth = 0.0;
    QPainterPath markPath;
    double markLength = 0.0;
    StateColors fillColors;
    StateColors borderColors;
    StateColors markColors;
};

CAnimationIcon::CheckBoxIcon::CheckBoxIcon()
    : CDrawable(-1), d(new Private)
{
}

CAnimationIcon::CheckBoxIcon::~CheckBoxIcon()
{
    // Deleting a raw pointer is enough because CIcon forbids copying, so no second object can hold
    // the same data.
    delete d;
}

bool CAnimationIcon::CheckBoxIcon::isValid() const
{
    // Nothing has to be loaded, so there is no failure to report.
    return true;
}

void CAnimationIcon::CheckBoxIcon::applyStyle()
{
    // Indicators are set up on every theme change, styled or not.
    if (Cpalette *theme = CStyle::current())
        theme->setupIndicatorIcon(this);
}

QPixmap CAnimationIcon::CheckBoxIcon::paint(double ratio, const QSize &size, const QColor &,
                                            const CAnimationWidget *animation) const
{
    QPixmap pm = makeFilledPixmap(size.isValid() ? size : this->size(), ratio, Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The pixmap's width and height count device pixels, while the painter works in logical ones:
    // 30 pixels at ratio 1.5 are 20 units.
    const QRectF r = alignRectToPixels(ratio, QRectF(0, 0, pm.width() / ratio, pm.height() / ratio));
    // Without an animation the box is painted as unchecked with zero progress.
    const double t = animation ? animation->checkedProgress() : 0.0;
    const bool checked = animation && animation->isChecked();

    // The border is rounded to whole device pixels and converted back. Width 1 at ratio 1.5
    // becomes 2 device pixels, or about 1.33 units.
    QPen box(mixStateColor(d->borderColors, animation), std::round(ratio * d->borderWidth) / ratio,
             Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    // Qt draws a pen of width 0 as a one-pixel line, so having no border needs an explicit NoPen.
    p.setPen(d->borderWidth > 0 ? box : QPen(Qt::NoPen));
    p.setBrush(mixStateColor(d->fillColors, animation));
    drawRoundedRect(&p, r, d->cornerRadius, false);

    QPen mark(mixStateColor(d->markColors, animation), ratio * d->markWidth, Qt::SolidLine, Qt::SquareCap,
              Qt::BevelJoin);
    if (checked && mark.widthF() > 0) {
        // One dash as long as the part already drawn, then a gap of the whole path.
        mark.setDashPattern({t * d->markLength / mark.widthF(), d->markLength});
    }
    p.setPen(mark);
    p.setBrush(Qt::NoBrush);
    // While unchecked the mark is stroked whole, whatever the progress, so how visible it is
    // depends on its mixed colour. When checked, nothing is drawn until progress leaves 0.
    if (mark.widthF() > 0 && (!checked || t > 0))
        p.drawPath(d->markPath);
    return pm;
}

void CAnimationIcon::CheckBoxIcon::setBorderWidth(int width)
{
    d->borderWidth = width;
}

void CAnimationIcon::CheckBoxIcon::setCornerRadius(int radius)
{
    d->cornerRadius = radius;
}

void CAnimationIcon::CheckBoxIcon::setMarkWidth(double width)
{
    d->markWidth = width;
}

void CAnimationIcon::CheckBoxIcon::setMarkPath(const QPainterPath &path)
{
    d->markPath = path;
    d->markLength = path.length();
}

void CAnimationIcon::CheckBoxIcon::setFillColors(const StateColors &colors)
{
    d->fillColors = colors;
}

void CAnimationIcon::CheckBoxIcon::setBorderColors(const StateColors &colors)
{
    d->borderColors = colors;
}

void CAnimationIcon::CheckBoxIcon::setMarkColors(const StateColors &colors)
{
    d->markColors = colors;
}

int CAnimationIcon::CheckBoxIcon::borderWidth() const
{
    return d->borderWidth;
}

int CAnimationIcon::CheckBoxIcon::cornerRadius() const
{
    return d->cornerRadius;
}

double CAnimationIcon::CheckBoxIcon::markWidth() const
{
    return d->markWidth;
}

QPainterPath CAnimationIcon::CheckBoxIcon::markPath() const
{
    return d->markPath;
}

StateColors CAnimationIcon::CheckBoxIcon::fillColors() const
{
    return d->fillColors;
}

StateColors CAnimationIcon::CheckBoxIcon::borderColors() const
{
    return d->borderColors;
}

StateColors CAnimationIcon::CheckBoxIcon::markColors() const
{
    return d->markColors;
}
