/*
 * Computes the colour to show while widget states are in transition. mixStateColor works in layers
 * from the animator's progress values: checked first, then hover and press composited over it,
 * then disabled applied to the result. interpolateColor does the fades and blendColorOver the
 * compositing; no state is kept between calls.
 */
#include "uilib/paint/colormixing.h"

#include <cmath>

#include "uilib/animation/canimationwidget.h"

namespace {

bool nonZero(double v)
{
    return std::abs(v) > 1e-12;
}

} // namespace

QColor interpolateColor(const QColor &from, const QColor &to, double t)
{
    if (from == to)
        return from;
    // Written as a negation so that NaN also becomes 0.
    if (!(t > 0))
        t = 0;
    if (t > 1)
        t = 1;
    if (t <= 1e-12)
        return from;
    if (std::abs(t - 1) * 1e12 <= std::min(std::abs(t), 1.0))
        return to;

    const int af = from.alpha();
    const int at = to.alpha();
    if (af == 0 && at == 0)
        return to;
    // A fully transparent end lends no hue, only alpha moves: fading in a colour of alpha 200 at t
    // = 0.5 keeps its RGB and gives alpha 100.
    if (af == 0) {
        QColor c = to;
        c.setAlpha(int(at * t));
        return c;
    }
    if (at == 0) {
        QColor c = from;
        c.setAlpha(int(af + (0 - af) * t));
        return c;
    }
    // Black to white at t = 0.5 gives about 0.71 per channel instead of 0.5, while alpha is mixed
    // linearly.
    const auto mix = [t](double a, double b) { return std::sqrt((1 - t) * a * a + t * b * b); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()), (1 - t) * from.alphaF() + t * to.alphaF());
}

QColor blendColorOver(const QColor &bottom, const QColor &top)
{
    if (top.alpha() <= 0)
        return bottom;
    if (top.alpha() >= 255)
        return top;
    const float ab = bottom.alpha() / 255.0f;
    const float at = top.alpha() / 255.0f;
    const float a = 1.0f - (1.0f - ab) * (1.0f - at);
    if (std::abs(a) <= 1e-5f)
        return QColor(Qt::transparent);
    // Weights after dividing out the resulting alpha: with both alphas at 0.5, a is 0.75, kt is
    // 2/3 and kb is 1/3.
    const float kt = at / a;
    const float kb = (1.0f - at) * ab / a;
    const auto channel = [kt, kb](int t, int b) {
        return qBound(0.0f, kt * (t / 255.0f) + kb * (b / 255.0f), 1.0f);
    };
    return QColor::fromRgbF(channel(top.red(), bottom.red()), channel(top.green(), bottom.green()),
                            channel(top.blue(), bottom.blue()), a);
}

QColor mixStateColor(const StateColors &colors, const CAnimationWidget *animation)
{
    // Without an animator every progress is 0, which yields the Normal colour.
    const double c = animation ? animation->checkedProgress() : 0.0;
    const double h = animation ? animation->hoveredProgress() : 0.0;
    const double p = animation ? animation->pressedProgress() : 0.0;
    const double d = animation ? animation->disabledProgress() : 0.0;

    QColor base = interpolateColor(colors[StateColors::Normal], colors[StateColors::Checked], c);
    if (nonZero(h) || nonZero(p)) {
        const QColor hover = nonZero(h)
            ? interpolateColor(colors[StateColors::Hovered], colors[StateColors::CheckedHovered], c)
            : QColor(Qt::transparent);
        const QColor press = nonZero(p)
            ? interpolateColor(colors[StateColors::Pressed], colors[StateColors::CheckedPressed], c)
            : QColor(Qt::transparent);
        // p chooses between the two overlays, but h alone sets their strength, so with h at 0 a
        // press leaves base unchanged.
        const QColor overlay = interpolateColor(hover, press, p);
        const QColor top = blendColorOver(base, overlay);
        base = interpolateColor(base, top, h);
    }
    if (nonZero(d)) {
        // The entry follows isChecked and switches at once, unlike the layers above, which follow
        // c. A non-zero d implies that animation is not null.
        const QColor disabled =
            colors[animation->isChecked() ? StateColors::CheckedDisabled : StateColors::Disabled];
        if (disabled.isValid() && disabled.alpha() > 0) {
            base = interpolateColor(base, disabled, d);
        } else {
            // No colour of its own: fade, or vanish at once for a transparent one.
            base.setAlphaF(base.alphaF() * (disabled.isValid() ? 0.0 : animation->opacity()));
        }
    }
    return base;
}
