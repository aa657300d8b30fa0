/*
 * Animates a single number held by the object itself. The play and run calls pass a destination to
 * the animator, which writes the progress property back through setProgress, and listeners follow
 * progressChanged. The signals of the underlying QPropertyAnimation are turned into started and
 * finished, each carrying the destination at that moment.
 */
#include "uilib/animation/canimationprogress.h"

#include <QPropertyAnimation>

namespace {
const char *const progressName = "progress";
}

class CAnimationProgress::Private
{
public:
    double progress = 0;
    CAnimateionProp *animator = nullptr;
};

CAnimationProgress::CAnimationProgress(QObject *parent, const AnimationParams &params)
    : QObject(parent)
    , d(new Private)
{
    d->animator = new CAnimateionProp(this);
    // The property must be configured before its animation is looked up below, as the signals are
    // connected to that animation.
    d->animator->configure(this, progressName, params);

    if (QPropertyAnimation *animation = d->animator->animation(progressName)) {
        connect(animation, &QAbstractAnimation::finished, this,
                [this] { emit finished(destination()); });
        connect(animation, &QAbstractAnimation::stateChanged, this,
                [this](QAbstractAnimation::State newState, QAbstractAnimation::State oldState) {
                    // Only a start from Stopped is reported; resuming from Paused is not a new
                    // start.
                    if (oldState == QAbstractAnimation::Stopped && newState == QAbstractAnimation::Running)
                        emit started(destination());
                });
    }
}

CAnimationProgress::~CAnimationProgress()
{
    delete d;
    d = nullptr;
}

double CAnimationProgress::progress() const
{
    return d->progress;
}

void CAnimationProgress::setProgress(double progress)
{
    // Equal values end here without a signal, which also stops feedback when a listener causes the
    // same value to be written again.
    if (qFuzzyCompare(progress, d->progress))
        return;
    d->progress = progress;
    emit progressChanged(progress);
}

void CAnimationProgress::play(CAnimateionProp::Pos destination)
{
    d->animator->run(progressName, destination, true);
}

void CAnimationProgress::playForward()
{
    play(CAnimateionProp::End);
}

void CAnimationProgress::playBackward()
{
    play(CAnimateionProp::Start);
}

void CAnimationProgress::run(CAnimateionProp::Pos destination, bool animate)
{
    d->animator->run(progressName, destination, animate);
}

// Goes through the animator rather than setProgress, so that the destination is requested along
// with the value.
void CAnimationProgress::complete()
{
    run(CAnimateionProp::End, false);
}

void CAnimationProgress::reset()
{
    run(CAnimateionProp::Start, false);
}

CAnimateionProp::Pos CAnimationProgress::destination() const
{
    return d->animator->destination(progressName);
}

bool CAnimationProgress::isRunning() const
{
    return d->animator->isRunning(progressName);
}

void CAnimationProgress::setAnimationParams(const AnimationParams &params)
{
    d->animator->configure(this, progressName, params);
}

CAnimateionProp *CAnimationProgress::animator() const
{
    return d->animator;
}
