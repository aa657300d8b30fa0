/*
 * Animates properties between a start and an end value, with one QPropertyAnimation per property
 * name that is reused for both directions. configure() creates or updates the entry for a name,
 * and run() sends it to either end, animated or at once. When run() flips the direction, the
 * animation's directionChanged signal calls retime(), which swaps in the other curve and duration
 * before run() goes on. The map keeps the caller's name pointer, not a copy, so the name passed to
 * the first configure() must stay valid and unchanged as long as the object lives.
 */
#include "uilib/animation/canimateionprop.h"

#include <QMetaProperty>
#include <QPropertyAnimation>

#include <cmath>
#include <cstring>
#include <map>

namespace {

// A property name by reference: the bytes belong to the caller.
struct NameKey
{
    const char *data;
    size_t size;
};

struct NameLess
{
    // Shorter names sort first, so "zz" comes before "abc", and memcmp() sees only equal lengths.
    // Bytes are compared, not pointers, so equal names at different addresses find the same entry.
    bool operator()(const NameKey &a, const NameKey &b) const
    {
        if (a.size != b.size)
            return a.size < b.size;
        return std::memcmp(a.data, b.data, a.size) < 0;
    }
};

struct Entry
{
    // Owned by the CAnimateionProp as its QObject parent, not by the entry.
    QPropertyAnimation *animation = nullptr;
    CAnimateionProp::Pos destination = CAnimateionProp::Start;
    AnimationParams params;
};

QEasingCurve::Type easingType(int type)
{
    // The easing arrives as a plain int; values outside the enum fall back to Linear.
    if (type < QEasingCurve::Linear || type >= QEasingCurve::NCurveTypes)
        return QEasingCurve::Linear;
    return QEasingCurve::Type(type);
}

void writeProperty(QPropertyAnimation *animation, const QVariant &value)
{
    QObject *target = animation->targetObject();
    // The animation reports a null target once the target has been destroyed.
    if (!target)
        return;
    const QMetaObject *meta = target->metaObject();
    const int index = meta->indexOfProperty(animation->propertyName().constData());
    if (index >= 0)
        meta->property(index).write(target, value);
}

// Progress on the new curve that gives the same value as b, found by a short
// bisection; curves that are not monotonic keep b itself.
double matchingProgress(const QEasingCurve &curve, double b)
{
    const int type = curve.type();
    // These curve types may overshoot or turn back, so a value need not belong to a single
    // progress.
    if ((type >= QEasingCurve::InElastic && type <= QEasingCurve::TCBSpline) || b < 0 || b > 1)
        return b;
    double t = b;
    double lower = 0;
    double upper = 1;
    // For b = 0.25 on OutQuad, t goes 0.25, 0.125, 0.1875, 0.15625, 0.140625, 0.1328125 and ends
    // at 0.13671875; the exact answer is about 0.134.
    for (int i = 0; i < 6; ++i) {
        const double v = curve.valueForProgress(t);
        if (v == b)
            break;
        if (v < b)
            lower = t;
        else
            upper = t;
        t = (lower + upper) / 2;
    }
    return t;
}

// Keeps the value on screen when the direction flips: the new direction's
// curve and duration take over at the time that shows the same value.
void retime(Entry *entry, QAbstractAnimation::Direction direction)
{
    QPropertyAnimation *animation = entry->animation;
    const int oldDuration = animation->duration();
    // Has to be read before the new curve and duration are set below. With the default parameters,
    // 150 of 300 ms on InQuad gives 0.25, which becomes 137 of 1000 ms on OutQuad.
    const double before = oldDuration > 0
        ? animation->easingCurve().valueForProgress(double(animation->currentTime()) / oldDuration)
        : 0.0;

    const bool backward = direction == QAbstractAnimation::Backward;
    const QEasingCurve curve(easingType(backward ? entry->params.backwardEasing
                                                 : entry->params.forwardEasing));
    const int duration = backward ? entry->params.backwardDuration : entry->params.forwardDuration;
    animation->setEasingCurve(curve);
    animation->setDuration(qMax(0, duration));

    const double t = matchingProgress(curve, before);
    const int time = int(std::lround(t * animation->duration()));
    if (time != animation->currentTime())
        animation->setCurrentTime(time);
}

} // namespace

class CAnimateionProp::Private
{
public:
    std::map<NameKey, Entry *, NameLess> entries;

    Entry *find(const char *property) const
    {
        if (!property)
            return nullptr;
        const auto it = entries.find(NameKey{property, std::strlen(property)});
        return it == entries.end() ? nullptr : it->second;
    }
};

CAnimateionProp::CAnimateionProp(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
}

CAnimateionProp::~CAnimateionProp()
{
    // Stopping now, while the entries still answer, keeps listeners of the
    // animations' state away from a half-destroyed object.
    for (auto &pair : d->entries)
        pair.second->animation->stop();
    // The animations themselves are deleted later, by the QObject base, as children of this
    // object.
    for (auto &pair : d->entries)
        delete pair.second;
    delete d;
}

void CAnimateionProp::configure(QObject *target, const char *property, const AnimationParams &params)
{
    if (!target || !property)
        return;

    if (Entry *entry = d->find(property)) {
        if (entry->params == params)
            return;
        entry->params = params;
        const bool end = entry->destination == End;
        entry->animation->setEasingCurve(
            QEasingCurve(easingType(end ? params.forwardEasing : params.backwardEasing)));
        entry->animation->setDuration(qMax(0, end ? params.forwardDuration : params.backwardDuration));
        entry->animation->setStartValue(params.startValue);
        entry->animation->setEndValue(params.endValue);
        // Moves the property at once to the new value for the end it was last sent to, cutting
        // short a run in progress.
        run(property, entry->destination, false);
        return;
    }

    const QMetaObject *meta = target->metaObject();
    const int index = meta->indexOfProperty(property);
    // Only properties declared in the meta-object are accepted; a dynamic one has no index and is
    // ignored.
    if (index < 0 || !meta->property(index).isReadable())
        return;

    auto *entry = new Entry;
    entry->params = params;
    entry->animation = new QPropertyAnimation(target, property, this);
    entry->animation->setEasingCurve(QEasingCurve(easingType(params.forwardEasing)));
    entry->animation->setDuration(qMax(0, params.forwardDuration));
    entry->animation->setDirection(QAbstractAnimation::Forward);
    entry->animation->setStartValue(params.startValue);
    entry->animation->setEndValue(params.endValue);
    d->entries.emplace(NameKey{property, std::strlen(property)}, entry);

    // run() depends on this being a direct call: retime() has finished when setDirection()
    // returns. The lambda holds the entry, so the entry must outlive any change of direction.
    connect(entry->animation, &QAbstractAnimation::directionChanged, this,
            [entry](QAbstractAnimation::Direction direction) { retime(entry, direction); });

    meta->property(index).write(target, params.startValue);
}

void CAnimateionProp::run(const char *property, Pos destination, bool animate)
{
    Entry *entry = d->find(property);
    if (!entry)
        return;
    QPropertyAnimation *animation = entry->animation;

    entry->destination = destination;
    const auto direction = destination == End ? QAbstractAnimation::Forward
                                              : QAbstractAnimation::Backward;

    if (animation->state() == QAbstractAnimation::Running) {
        if (animate && animation->direction() == direction)
            return;
        // Pausing keeps the current time, so a reversed run can go on from where it is.
        animation->pause();
    }

    if (animation->direction() != direction)
        animation->setDirection(direction);

    // Read after setDirection(), because retime() may just have changed the duration.
    const int targetTime = destination == End ? animation->duration() : 0;
    // A run without animation always lands on its end value: with a zero
    // duration the time is already there while the value may not be.
    if (animation->currentTime() == targetTime && animate)
        return;

    if (animate) {
        // A paused animation continues from the time retime() found, while start() on a stopped
        // one begins at the first time of its direction.
        if (animation->state() == QAbstractAnimation::Paused)
            animation->resume();
        else
            animation->start();
        return;
    }

    animation->setCurrentTime(targetTime);
    writeProperty(animation, destination == End ? entry->params.endValue : entry->params.startValue);
}

CAnimateionProp::Pos CAnimateionProp::destination(const char *property) const
{
    const Entry *entry = d->find(property);
    // An unknown property also answers Start, so the result does not tell whether it was
    // configured.
    return entry ? entry->destination : Start;
}

QPropertyAnimation *CAnimateionProp::animation(const char *property) const
{
    const Entry *entry = d->find(property);
    return entry ? entry->animation : nullptr;
}

bool CAnimateionProp::isRunning(const char *property) const
{
    const Entry *entry = d->find(property);
    // A paused animation counts as running too.
    return entry && entry->animation->state() != QAbstractAnimation::Stopped;
}

AnimationParams CAnimateionProp::animationParams(const char *property) const
{
    if (const Entry *entry = d->find(property))
        return entry->params;
    // All zeros for an unknown property, unlike a default AnimationParams, which has durations of
    // 300 and 1000.
    return AnimationParams(0, 0, 0, 0);
}
