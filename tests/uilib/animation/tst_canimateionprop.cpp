/*
 * Checks how CAnimateionProp moves a property between a start and an end value, and how
 * CAnimationProgress plays one such animation on its own "progress" property. The usual path is
 * configure(), which sets the start value, then run() towards Start or End, with the outcome read
 * from the QPropertyAnimation that animation() returns. Time is moved by hand with
 * setCurrentTime() instead of waiting for the event loop, so the values are exact and the tests
 * quick. Most cases use the parameters of hoverParams(), whose two directions differ in both curve
 * and duration, so a mix-up of the two would show.
 */
#include "uilib/animation/canimateionprop.h"
#include "uilib/animation/canimationprogress.h"

#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A property that counts its writes, so a test can tell an untouched target from one given the
// value it already had. The initial -1 lies outside the animated range of 0 to 1, which makes the
// first write by configure() visible.
class Target : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue)
public:
    double value() const { return m_value; }
    void setValue(double v)
    {
        m_value = v;
        ++writes;
    }
    double m_value = -1;
    int writes = 0;
};

// The example of a reversed hover: fast out, slow back.
AnimationParams hoverParams()
{
    // Forward curve and duration, backward curve and duration, then the start and end values.
    return AnimationParams(QEasingCurve::OutCubic, 200, QEasingCurve::InCubic, 500, 0.0, 1.0);
}

} // namespace

// Needed to take a Pos out of the arguments a QSignalSpy records. It has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(CAnimateionProp::Pos)

class TestAnimateionProp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void freshConfigure();
    void unknownProperty();
    void runForwardTwiceDoesNotRestart();
    void runAtEndDoesNothing();
    void reversalKeepsValue();
    void reversalAtStartStaysPaused();
    void runWithoutAnimationCutsShort();
    void runWithoutAnimationWhileStopped();
    void reconfigure();
    void progressFuzzyCompare();
    void progressSignals();
    void resetWithZeroBackwardDuration();
    void destroyWhileRunning();
};

void TestAnimateionProp::initTestCase()
{
    // QSignalSpy stores arguments as QVariant and needs their types known by the time it records
    // them.
    qRegisterMetaType<CAnimateionProp::Pos>();
    qRegisterMetaType<QAbstractAnimation::State>();
}

void TestAnimateionProp::freshConfigure()
{
    Target target;
    CAnimateionProp prop;
    prop.configure(&target, "value", hoverParams());
    // configure() writes the start value at once, while the animation itself stays stopped.
    QCOMPARE(target.value(), 0.0);
    QPropertyAnimation *animation = prop.animation("value");
    QVERIFY(animation);
    // The animation is a child of prop and goes with it, so the pointer must not be used after
    // prop is gone.
    QCOMPARE(animation->parent(), &prop);
    QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
    QCOMPARE(animation->currentTime(), 0);
    QCOMPARE(animation->direction(), QAbstractAnimation::Forward);
    QCOMPARE(animation->duration(), 200);
    QCOMPARE(animation->easingCurve().type(), QEasingCurve::OutCubic);
    QCOMPARE(prop.destination("value"), CAnimateionProp::Start);
    QVERIFY(!prop.isRunning("value"));
    QCOMPARE(prop.animationParams("value"), hoverParams());

    // Looked up by the name's bytes, not by the pointer.
    const QByteArray copy("value");
    // The copy has the same bytes at another address, so a lookup that compared pointers would
    // fail here.
    QCOMPARE(prop.animation(copy.constData()), animation);
}

void TestAnimateionProp::unknownProperty()
{
    Target target;
    CAnimateionProp prop;
    // A property the target lacks, no target and no name: configure() ignores all three and keeps
    // no entry.
    prop.configure(&target, "missing", hoverParams());
    prop.configure(nullptr, "value", hoverParams());
    prop.configure(&target, nullptr, hoverParams());
    QCOMPARE(target.writes, 0);
    // Queries for a name that was not configured answer with defaults: Start, null, false and
    // empty parameters. An easing of 0 is QEasingCurve::Linear.
    for (const char *name : {"missing", "value"}) {
        QCOMPARE(prop.destination(name), CAnimateionProp::Start);
        QVERIFY(!prop.animation(name));
        QVERIFY(!prop.isRunning(name));
        const AnimationParams params = prop.animationParams(name);
        QCOMPARE(params.forwardEasing, 0);
        QCOMPARE(params.forwardDuration, 0);
        QCOMPARE(params.backwardEasing, 0);
        QCOMPARE(params.backwardDuration, 0);
        QVERIFY(!params.startValue.isValid());
        QVERIFY(!params.endValue.isValid());
        // Running an unknown name does nothing; the write count below confirms it.
        prop.run(name, CAnimateionProp::End);
    }
    QCOMPARE(target.writes, 0);
}

void TestAnimateionProp::runForwardTwiceDoesNotRestart()
{
    Target target;
    CAnimateionProp prop;
    prop.configure(&target, "value", hoverParams());
    prop.run("value", CAnimateionProp::End);
    QPropertyAnimation *animation = prop.animation("value");
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    QCOMPARE(prop.destination("value"), CAnimateionProp::End);
    animation->setCurrentTime(50);
    // The spy is created after the first run(), so it would catch only a stop or restart caused by
    // the second.
    QSignalSpy states(animation, &QAbstractAnimation::stateChanged);
    prop.run("value", CAnimateionProp::End);
    QCOMPARE(animation->currentTime(), 50);
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    QCOMPARE(states.count(), 0);
}

void TestAnimateionProp::runAtEndDoesNothing()
{
    CAnimationProgress progress(nullptr, hoverParams());
    // complete() goes to the end without playing. Playing forward from there has no way left to
    // go, so neither signal may be sent.
    progress.complete();
    QCOMPARE(progress.progress(), 1.0);
    QSignalSpy started(&progress, &CAnimationProgress::started);
    QSignalSpy changed(&progress, &CAnimationProgress::progressChanged);
    progress.playForward();
    QVERIFY(!progress.isRunning());
    QCOMPARE(started.count(), 0);
    QCOMPARE(changed.count(), 0);
}

void TestAnimateionProp::reversalKeepsValue()
{
    CAnimationProgress progress(nullptr, hoverParams());
    QSignalSpy started(&progress, &CAnimationProgress::started);
    progress.playForward();
    QCOMPARE(started.count(), 1);
    QPropertyAnimation *animation = progress.animator()->animation("progress");
    animation->setCurrentTime(100);
    const double before = progress.progress();
    // Half of 200 ms on the OutCubic curve: 1 - 0.5^3 = 0.875.
    QCOMPARE(before, 0.875);

    // Turning round swaps in the backward curve and duration and looks for the time at which that
    // curve gives the value now shown. Keeping the old time of 100 would give (100 / 500)^3 =
    // 0.008 and a visible jump.
    progress.playBackward();
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    QCOMPARE(animation->direction(), QAbstractAnimation::Backward);
    QCOMPARE(animation->easingCurve().type(), QEasingCurve::InCubic);
    QCOMPARE(animation->duration(), 500);
    // InCubic reaches 0.875 at the cube root, 0.9565, or 478.2 ms of 500. The slightly smaller t
    // noted here gives 477.5, which rounds to the same 478.
    QCOMPARE(animation->currentTime(), 478); // t = 0.955078125
    QCOMPARE(progress.destination(), CAnimateionProp::Start);
    QCOMPARE(started.count(), 1); // pause and resume start nothing

    // The next frame shows nearly the same value: no jump.
    animation->setCurrentTime(477);
    // (477 / 500)^3 is about 0.868, within 0.01 of 0.875.
    QVERIFY(qAbs(progress.progress() - before) < 0.01);

    // And back again: forward picks up at the matching forward time.
    progress.playForward();
    QCOMPARE(animation->direction(), QAbstractAnimation::Forward);
    QCOMPARE(animation->duration(), 200);
    // OutCubic gives 0.868 at about 98 ms of 200. The tolerance leaves room for the search and for
    // rounding to whole milliseconds, each of which is worth about 0.004 here.
    QVERIFY(qAbs(animation->easingCurve().valueForProgress(animation->currentTime() / 200.0)
                 - progress.progress()) < 0.02);
}

void TestAnimateionProp::reversalAtStartStaysPaused()
{
    Target target;
    CAnimateionProp prop;
    prop.configure(&target, "value", hoverParams());
    prop.run("value", CAnimateionProp::End);
    QPropertyAnimation *animation = prop.animation("value");
    // No time has passed since the run to End, so the value is still at the start and there is
    // nothing to play back.
    prop.run("value", CAnimateionProp::Start);
    QCOMPARE(animation->state(), QAbstractAnimation::Paused);
    // A paused animation counts as running, so isRunning() does not mean that the value is moving.
    QVERIFY(prop.isRunning("value"));
    // The paused animation is picked up again and turned forward.
    prop.run("value", CAnimateionProp::End);
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    QCOMPARE(animation->direction(), QAbstractAnimation::Forward);
}

void TestAnimateionProp::runWithoutAnimationCutsShort()
{
    CAnimationProgress progress(nullptr, hoverParams());
    QSignalSpy finished(&progress, &CAnimationProgress::finished);
    progress.playForward();
    // 120 of 200 ms is t = 0.6, and 1 - 0.4^3 = 0.936.
    progress.animator()->animation("progress")->setCurrentTime(120);
    QVERIFY(progress.progress() > 0.5);
    // reset() stops the animation, jumps to the start and still reports finished once. The
    // position reported is Start, where it ended up, not the End it was heading for.
    progress.reset();
    QVERIFY(!progress.isRunning());
    QCOMPARE(progress.progress(), 0.0);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).value<CAnimateionProp::Pos>(), CAnimateionProp::Start);
}

void TestAnimateionProp::runWithoutAnimationWhileStopped()
{
    Target target;
    CAnimateionProp prop;
    prop.configure(&target, "value", hoverParams());
    target.setValue(0.25); // someone else moved the value
    // With false as the last argument the value is set at once. The time has to move along to 200,
    // or a later run would begin from a position that does not match the value.
    prop.run("value", CAnimateionProp::End, false);
    QCOMPARE(target.value(), 1.0);
    QCOMPARE(prop.animation("value")->currentTime(), 200);
    QCOMPARE(prop.animation("value")->state(), QAbstractAnimation::Stopped);
}

void TestAnimateionProp::reconfigure()
{
    Target target;
    CAnimateionProp prop;
    prop.configure(&target, "value", hoverParams());
    prop.run("value", CAnimateionProp::End);
    QPropertyAnimation *animation = prop.animation("value");
    animation->setCurrentTime(60);
    const double value = target.value();

    // Equal parameters leave a running animation alone, so configure() may be called repeatedly
    // without disturbing it.
    prop.configure(&target, "value", hoverParams());
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    QCOMPARE(animation->currentTime(), 60);
    QCOMPARE(target.value(), value);

    AnimationParams other = hoverParams();
    other.forwardDuration = 400;
    other.endValue = 2.0;
    Target ignored;
    // Changed parameters stop the animation and put it at its destination under the new values:
    // End, so 400 ms and 2.0. The target stays the one given first; the new one is not even
    // written to.
    prop.configure(&ignored, "value", other);
    QCOMPARE(animation->targetObject(), &target);
    QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
    QCOMPARE(animation->duration(), 400);
    QCOMPARE(animation->currentTime(), 400);
    QCOMPARE(target.value(), 2.0);
    QCOMPARE(ignored.writes, 0);
    QCOMPARE(prop.animationParams("value"), other);
}

void TestAnimateionProp::progressFuzzyCompare()
{
    CAnimationProgress progress(nullptr, hoverParams());
    QSignalSpy changed(&progress, &CAnimationProgress::progressChanged);
    progress.setProgress(0.3);
    // The difference of 1e-13 is within what qFuzzyCompare takes as equal: times 1e12 it is 0.1,
    // less than 0.3. QCOMPARE compares doubles loosely too, so it is the signal count that shows
    // the second call was dropped.
    progress.setProgress(0.3000000000001);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(progress.progress(), 0.3);
}

void TestAnimateionProp::progressSignals()
{
    CAnimationProgress progress(nullptr, AnimationParams(QEasingCurve::Linear, 30, QEasingCurve::Linear, 30, 0.0, 1.0));
    QSignalSpy started(&progress, &CAnimationProgress::started);
    QSignalSpy finished(&progress, &CAnimationProgress::finished);
    progress.playForward();
    QCOMPARE(started.count(), 1);
    QCOMPARE(started.at(0).at(0).value<CAnimateionProp::Pos>(), CAnimateionProp::End);
    // Reaching the full duration makes Qt stop the animation within this call, so finished has
    // already been sent when it returns.
    progress.animator()->animation("progress")->setCurrentTime(30);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).value<CAnimateionProp::Pos>(), CAnimateionProp::End);
    QCOMPARE(progress.progress(), 1.0);
    QVERIFY(!progress.isRunning());
}

// A fade that shows over time and hides at once: the reset must land on 0.
void TestAnimateionProp::resetWithZeroBackwardDuration()
{
    CAnimationProgress progress(nullptr, AnimationParams(QEasingCurve::InQuad, 250, QEasingCurve::Linear, 0, 0.0, 1.0));
    progress.complete();
    QCOMPARE(progress.progress(), 1.0);
    // With a backward duration of 0, time 0 is both the beginning and the end of the way back, so
    // the time alone can't tell which value to show.
    progress.reset();
    QCOMPARE(progress.progress(), 0.0);
    QVERIFY(!progress.isRunning());
}

// Listeners of a running animation's state may still ask the animator when
// it goes; the target may also go first.
void TestAnimateionProp::destroyWhileRunning()
{
    auto *prop = new CAnimateionProp;
    auto *target = new Target;
    prop->configure(target, "value", hoverParams());
    prop->run("value", CAnimateionProp::End);
    CAnimateionProp::Pos seen = CAnimateionProp::Start;
    QObject listener;
    // Deleting prop stops the running animation, and the lambda then calls back into prop while it
    // is being destroyed. The entries must therefore still be there at that moment. Since seen
    // begins as Start, End proves that the lambda ran and got the right answer.
    connect(prop->animation("value"), &QAbstractAnimation::stateChanged, &listener,
            [&] { seen = prop->destination("value"); });
    delete prop;
    QCOMPARE(seen, CAnimateionProp::End);
    // The target goes after its animator here; further down the order is the opposite.
    delete target;

    auto *progress = new CAnimationProgress(nullptr, hoverParams());
    progress->playForward();
    delete progress;

    CAnimateionProp survivor;
    auto *shortLived = new Target;
    survivor.configure(shortLived, "value", hoverParams());
    survivor.run("value", CAnimateionProp::End);
    // The animation loses its target while running. The two calls after it, one immediate and one
    // animated, have to cope with that; nothing is compared, the test is that they return.
    delete shortLived;
    survivor.run("value", CAnimateionProp::Start, false);
    survivor.run("value", CAnimateionProp::End);
}

// No window or picture is involved, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestAnimateionProp)
#include "tst_canimateionprop.moc"
