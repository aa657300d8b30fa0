/*
 * Declares a number that its own animator can write as a Qt property, with calls that choose the
 * end to head for and signals for the value and the run.
 */
#ifndef UILIB_ANIMATION_CANIMATIONPROGRESS_H
#define UILIB_ANIMATION_CANIMATIONPROGRESS_H

#include "uilib/animation/canimateionprop.h"

#include <QObject>

// An animated value of its own, "progress", for objects that fade or slide.
class CAnimationProgress : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
public:
    CAnimationProgress(QObject *parent, const AnimationParams &params);
    ~CAnimationProgress() override;

    double progress() const;
    // Changes only the value: the destination stays, and a run in progress goes on and writes its
    // next step over it.
    void setProgress(double progress);

    void play(CAnimateionProp::Pos destination);
    void playForward();
    void playBackward();
    void run(CAnimateionProp::Pos destination, bool animate);
    void complete();
    void reset();

    CAnimateionProp::Pos destination() const;
    bool isRunning() const;
    void setAnimationParams(const AnimationParams &params);

    CAnimateionProp *animator() const;

signals:
    void progressChanged(double progress);
    // Not sent when a paused run resumes.
    void started(CAnimateionProp::Pos destPos);
    void finished(CAnimateionProp::Pos currPos);

private:
    class Private;
    Private *d;
};

#endif
