/*
 * Carries the settings of an animation that runs forward from a start value to an end value and
 * back again, as one value that can be copied, compared and stored in a QVariant.
 */
#ifndef UILIB_ANIMATION_ANIMATIONPARAMS_H
#define UILIB_ANIMATION_ANIMATIONPARAMS_H

#include <QEasingCurve>
#include <QVariant>

// Timing of a two-way property animation: each direction has its own
// easing curve and duration.
struct AnimationParams
{
    // Easings are QEasingCurve::Type values kept as int; durations are in milliseconds.
    int forwardEasing = QEasingCurve::InQuad;
    int forwardDuration = 300;
    int backwardEasing = QEasingCurve::OutQuad;
    int backwardDuration = 1000;
    QVariant startValue;
    QVariant endValue;

    // Q_DECLARE_METATYPE below needs a default constructor, which the six-argument one would
    // otherwise suppress.
    AnimationParams() = default;
    AnimationParams(int forwardEasing, int forwardDuration, int backwardEasing,
                    int backwardDuration, const QVariant &startValue = QVariant(),
                    const QVariant &endValue = QVariant())
        : forwardEasing(forwardEasing)
        , forwardDuration(forwardDuration)
        , backwardEasing(backwardEasing)
        , backwardDuration(backwardDuration)
        , startValue(startValue)
        , endValue(endValue)
    {
    }

    // CAnimateionProp::configure() skips its update when this returns true, so a new field has to
    // be compared here too.
    bool operator==(const AnimationParams &other) const
    {
        return forwardEasing == other.forwardEasing
            && forwardDuration == other.forwardDuration
            && backwardEasing == other.backwardEasing
            && backwardDuration == other.backwardDuration
            && startValue == other.startValue
            && endValue == other.endValue;
    }
    bool operator!=(const AnimationParams &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(AnimationParams)

#endif
