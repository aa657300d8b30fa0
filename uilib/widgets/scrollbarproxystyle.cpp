/*
 * Replaces the painting of one scroll bar with two rounded rectangles, groove and handle. Each
 * paint first passes the handle's hovered and pressed state to its animation, then derives
 * margins, opacity and colours from the two animations. The public fields are read on each call,
 * so a changed value shows at the next paint or layout. Other metrics and hints go to the proxied
 * style.
 */
#include "uilib/widgets/scrollbarproxystyle_p.h"

#include <QPainter>
#include <QStyleOptionSlider>
#include <QWidget>

#include <cmath>

#include "uilib/animation/animationparams.h"
#include "uilib/animation/canimationwidget.h"
#include "uilib/paint/colormixing.h"
#include "uilib/paint/cpainter.h"
#include "uilib/paint/paintprimitives.h"

namespace {

double snapTo(double v, double ratio)
{
    // Rounds to whole device pixels: a margin of 6 at ratio 1.25 is 7.5 pixels, which becomes 8,
    // or 6.4 in logical units.
    return isWholeRatio(ratio) ? v : std::round(v * ratio) / ratio;
}

} // namespace

ScrollBarProxyStyle::ScrollBarProxyStyle(QWidget *bar)
    : bar(bar)
{
    // The bar becomes the parent, so the style and its two animations are destroyed along with it.
    setParent(bar);
    barAnimation = new CAnimationWidget(0, this);
    barAnimation->setWidget(bar);
    barAnimation->setHoverAnimationParams(
        AnimationParams(QEasingCurve::OutQuad, 150, QEasingCurve::OutQuad, 150, 0.0, 1.0));
    barAnimation->setDisabledOpacityFactor(1.0);
    handleAnimation = new CAnimationWidget(0, this);
    handleAnimation->setWidget(bar);
}

ScrollBarProxyStyle::~ScrollBarProxyStyle() = default;

void ScrollBarProxyStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                             QPainter *painter, const QWidget *widget) const
{
    const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !slider || slider->version < 1)
        return;

    // Without a visible widget there is nothing to animate for, so the states are set with
    // animation off.
    const bool animate = widget && widget->isVisible();
    if (slider->state & State_Enabled) {
        handleAnimation->setHovered(slider->activeSubControls & SC_ScrollBarSlider, animate);
        handleAnimation->setPressed(slider->state & State_Sunken, animate);
    } else {
        handleAnimation->setHovered(false, animate);
        handleAnimation->setPressed(false, animate);
    }

    CPainter context(painter, option);
    QPainter *p = context.painter();
    p->setPen(Qt::NoPen);
    p->setOpacity(barAnimation->opacity());
    // At zero opacity nothing would show, so the geometry is not worked out.
    if (qFuzzyIsNull(p->opacity()))
        return;

    const double f = context.devicePixelRatio();
    double left = snapTo(marginLeft, f), top = snapTo(marginTop, f);
    const double right = snapTo(marginRight, f), bottom = snapTo(marginBottom, f);
    if (expandOnHover) {
        // Only the margin on the inner side shrinks, so the bar grows across its length. A
        // vertical bar 18 wide with margins of 6 is painted 6 wide at progress 0, 9 at 0.5 and 12
        // at 1.
        const double progress = barAnimation->hoveredProgress();
        if (slider->orientation == Qt::Horizontal)
            top *= 1 - progress;
        else
            left *= 1 - progress;
    }
    const QMarginsF margins(left, top, right, bottom);
    const double corner = std::round(radius * f) / f;

    const QRectF groove =
        context.alignRect(subControlRect(CC_ScrollBar, slider, SC_ScrollBarGroove, widget)) - margins;
    if (groove.isValid()) {
        p->setBrush(trackColor.isValid() ? QBrush(trackColor) : QBrush(Qt::NoBrush));
        drawRoundedRect(p, groove, corner, false);
    }
    const QRectF handle =
        context.alignRect(subControlRect(CC_ScrollBar, slider, SC_ScrollBarSlider, widget)) - margins;
    // The margins also shorten the handle: with 6 at each end, one of length 12 or less has no
    // valid rectangle left and is not drawn.
    if (handle.isValid()) {
        p->setBrush(mixStateColor(handleColors, handleAnimation));
        drawRoundedRect(p, handle, corner, false);
    }
}

int ScrollBarProxyStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_ScrollBarExtent)
        return extent;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int ScrollBarProxyStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                   QStyleHintReturn *returnData) const
{
    // A transient bar is laid over the contents by Qt's scroll areas instead of taking space
    // beside them.
    if (hint == SH_ScrollBar_Transient)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
