/*
 * Paints a toggle switch into a fresh pixmap in three layers: the track, the round knob and a
 * small SVG glyph centred on the knob. One value, the checked progress, drives the motion:
 * knobRect() turns it into the knob's place, glyphOpacity() into the glyph's fade, and its
 * half-way point swaps the cross for the check. The setters only store values for the next
 * paint().
 */
#include "uilib/icons/toggleicon.h"

#include <QPainter>
#include <QSvgRenderer>

#include "uilib/animation/canimationwidget.h"
#include "uilib/paint/colormixing.h"
#include "uilib/paint/paintprimitives.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

namespace {

// paint() searches both glyphs for the exact strings black and opacity='1.0', so an edit here has
// to keep them.
const char crossSvg[] =
    "<svg viewBox='0 0 8 8' fill='none'><path d='M1 1L4 4M4 4L7 1M4 4L7 7M4 4L1 7' stroke='black' "
    "opacity='1.0' stroke-width='2' stroke-linecap='round' stroke-linejoin='round'/></svg>";
const char checkSvg[] =
    "<svg viewBox='0 -1 10 10' fill='none'><path d='M1.00006 4.81824L3.28578 8.00006L9.00006 1.00006' "
    "stroke='black' opacity='1.0' stroke-width='2' stroke-linecap='round' stroke-linejoin='round'/></svg>";

// Half-way dimming towards either end of the run.
double dimmed(double m)
{
    // Both ends are matched fuzzily and return exact values, free of rounding noise.
    if (qFuzzyIsNull(m))
        return 1.0;
    if (qFuzzyCompare(m, 1.0))
        return 0.5;
    return 1.0 - 0.5 * m;
}

} // namespace

struct CAnimationIcon::ToggleIcon::Private
{
    int knobInset = 0;
    StateColors trackColors;
    StateColors knobColors;
};

CAnimationIcon::ToggleIcon::ToggleIcon()
    : CDrawable(-1), d(new Private)
{
}

CAnimationIcon::ToggleIcon::~ToggleIcon()
{
    delete d;
}

bool CAnimationIcon::ToggleIcon::isValid() const
{
    return true;
}

void CAnimationIcon::ToggleIcon::applyStyle()
{
    if (Cpalette *theme = CStyle::current())
        theme->setupIndicatorIcon(this);
}

// The knob is a square as tall as the inset track and travels the width left over. With r 40 by 20
// at the origin and an inset of 2 it is 16 wide, at x 2 for t 0, 12 for 0.5 and 22 for 1.
QRectF CAnimationIcon::ToggleIcon::knobRect(const QRectF &r, int inset, double t)
{
    const QRectF k = r.adjusted(inset, inset, -inset, -inset);
    const double h = k.height();
    const double right = k.x() + k.width();
    double left = k.left();
    if (qFuzzyIsNull(t))
        left = k.left();
    else if (qFuzzyCompare(t, 1.0))
        left = right - h;
    else
        left = k.left() + (right - h - k.left()) * t;
    return QRectF(left, k.top(), h, h);
}

// Fades the cross from 1 to 0.5 and the check back from 0.5 to 1, so the swap comes at the dimmest
// point; t 0.25 and 0.75 both give 0.75.
double CAnimationIcon::ToggleIcon::glyphOpacity(double t)
{
    return t < 0.5 ? dimmed(2 * t) : dimmed(2 * (1 - t));
}

QPixmap CAnimationIcon::ToggleIcon::paint(double ratio, const QSize &size, const QColor &,
                                          const CAnimationWidget *animation) const
{
    QPixmap pm = makeFilledPixmap(size.isValid() ? size : this->size(), ratio, Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r = alignRectToPixels(ratio, QRectF(0, 0, pm.width() / ratio, pm.height() / ratio));
    const double t = animation ? animation->checkedProgress() : 0.0;

    const QColor track = mixStateColor(d->trackColors, animation);
    p.setPen(Qt::NoPen);
    p.setBrush(track);
    drawRoundedRect(&p, r, r.height() / 2, false);

    const QRectF knob = knobRect(r, d->knobInset, t);
    p.setBrush(mixStateColor(d->knobColors, animation));
    p.drawRoundedRect(knob, knob.height() / 2, knob.height() / 2);

    // The glyph is drawn in the track's colour, its alpha folded into the SVG's opacity.
    QString svg = QString::fromLatin1(t < 0.5 ? crossSvg : checkSvg);
    // name() gives the colour as #rrggbb without its alpha, so the alpha has to go in separately
    // as the opacity.
    svg.replace(QLatin1String("black"), track.name());
    svg.replace(QLatin1String("opacity='1.0'"),
                QStringLiteral("opacity='%1'").arg(track.alphaF(), 0, 'g', -1));
    QSvgRenderer renderer(svg.toLatin1());
    const QSizeF glyph = renderer.viewBoxF().size();
    // This fade multiplies with the opacity inside the SVG. The glyph keeps its view box size,
    // however large the knob is.
    p.setOpacity(glyphOpacity(t));
    renderer.render(&p, QRectF(knob.center() - QPointF(glyph.width() / 2, glyph.height() / 2), glyph));
    return pm;
}

void CAnimationIcon::ToggleIcon::setKnobInset(int inset)
{
    d->knobInset = inset;
}

void CAnimationIcon::ToggleIcon::setTrackColors(const StateColors &colors)
{
    d->trackColors = colors;
}

void CAnimationIcon::ToggleIcon::setKnobColors(const StateColors &colors)
{
    d->knobColors = colors;
}

int CAnimationIcon::ToggleIcon::knobInset() const
{
    return d->knobInset;
}

StateColors CAnimationIcon::ToggleIcon::trackColors() const
{
    return d->trackColors;
}

StateColors CAnimationIcon::ToggleIcon::knobColors() const
{
    return d->knobColors;
}
