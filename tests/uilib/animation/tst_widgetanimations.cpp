/*
 * Tests animated changes of a widget's geometry, opacity and visibility. Each test runs with a
 * fresh, exposed window from init(), and child widgets placed in it go away with it in cleanup().
 * Many results depend on whether the target can be seen: a visible widget is animated over time, a
 * hidden one gets the end value at once. A child fades through a COpacityEffect installed on it, a
 * window through its own window opacity, and an effect of another kind is left in place.
 */
#include <QtTest>

#include <QGraphicsBlurEffect>
#include <QVariantAnimation>

#include "uilib/animation/canimationgeom.h"
#include "uilib/animation/canimationshow.h"
#include "uilib/animation/canimationshow2.h"
#include "uilib/effects/copacityeffect.h"

namespace {

// Combines a plain widget with the show and hide behaviour under test. QWidget is the first base,
// so it is already constructed when its pointer is passed to CAnimationShow2. The counter tells a
// show that ran to its end from one that was interrupted.
class FadingWidget : public QWidget, public CAnimationShow2
{
public:
    explicit FadingWidget(QWidget *parent)
        : QWidget(parent), CAnimationShow2(this)
    {
    }
    int showsFinished = 0;
    void showFinished() override { ++showsFinished; }
};

// Returns -1 when the widget has no COpacityEffect, a value outside 0 to 1 that cannot be mistaken
// for a real opacity.
double effectOpacity(QWidget *w)
{
    auto *effect = qobject_cast<COpacityEffect *>(w->graphicsEffect());
    return effect ? effect->opacity() : -1.0;
}

} // namespace

class TestWidgetAnimations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void geometryToCurrentOnlyStops();
    void secondGeometryTakesRemainingTime();
    void geometryKeepsFixedSizes();
    void geometryHiddenAppliesAtOnce();
    void geometryWaitReturnsAtEnd();

    void opacityOnHiddenWidgetWithoutEffect();
    void opacityZeroHides();
    void opacityWithForeignEffectDoesNotAnimate();
    void opacityOfWindow();

    void showAnimatedFadesIn();
    void hideHalfwayFadesOutFromCurrent();
    void hideResetsProgress();
    void visibleWithoutAnimation();
    void foreignEffectShowsWithoutFade();
    void slideEdgeReachesEffect();

private:
    QWidget *m_window = nullptr;
};

void TestWidgetAnimations::init()
{
    m_window = new QWidget;
    m_window->resize(300, 200);
    m_window->show();
    // Children count as visible only inside a shown window, and the animated cases depend on that.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestWidgetAnimations::cleanup()
{
    // Also deletes the widgets the test created as children. The animation objects on the test's
    // stack are already gone by then.
    delete m_window;
    m_window = nullptr;
}

// Asking for the geometry the widget has right now must end the running move where it stands, not
// start another one.
void TestWidgetAnimations::geometryToCurrentOnlyStops()
{
    auto *w = new QWidget(m_window);
    w->setGeometry(0, 0, 50, 50);
    w->show();
    CAnimationGeom geom(w);
    geom.animateGeometry(QRect(100, 0, 50, 50), true, 1000, false);
    QVERIFY(geom.isRunning());
    QTest::qWait(50);
    const QRect now = w->geometry();
    geom.animateGeometry(now, true, 1000, false);
    QVERIFY(!geom.isRunning());
    // Gives a move that was not really stopped time to show itself before the position is compared
    // again.
    QTest::qWait(50);
    QCOMPARE(w->geometry(), now);
}

// A new target during a run takes only the time left of the first run, not the duration passed
// with it. If 40 ms of 600 have gone, the second move lasts 560 ms and the 5000 is ignored.
void TestWidgetAnimations::secondGeometryTakesRemainingTime()
{
    auto *w = new QWidget(m_window);
    w->setGeometry(0, 0, 50, 50);
    w->show();
    CAnimationGeom geom(w);
    geom.animateGeometry(QRect(200, 0, 50, 50), true, 600, false);
    QTRY_VERIFY(w->x() > 0);
    const int elapsed = geom.animation()->currentTime();
    QVERIFY(elapsed > 0);
    geom.animateGeometry(QRect(0, 100, 50, 50), true, 5000, false);
    QVERIFY(geom.isRunning());
    // The 20 ms allow for time passing between reading the elapsed time and the second call.
    QVERIFY(qAbs(geom.animation()->duration() - (600 - elapsed)) <= 20);
    // The new run starts from where the widget is now: y still 0, x already on its way to 200.
    QCOMPARE(geom.animation()->startValue().toRect().y(), 0);
    QVERIFY(geom.animation()->startValue().toRect().x() > 0);
    QTRY_COMPARE_WITH_TIMEOUT(w->geometry(), QRect(0, 100, 50, 50), 2000);
}

void TestWidgetAnimations::geometryKeepsFixedSizes()
{
    auto *w = new QWidget(m_window);
    // Fixed in width only, so the new width 70 must become both minimum and maximum, while the
    // minimum height stays 0.
    w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    w->setGeometry(0, 0, 50, 50);
    CAnimationGeom geom(w);
    geom.animateGeometry(QRect(5, 6, 70, 80), true, 100, false); // hidden: at once
    QCOMPARE(w->geometry(), QRect(5, 6, 70, 80));
    QCOMPARE(w->minimumWidth(), 70);
    QCOMPARE(w->maximumWidth(), 70);
    QCOMPARE(w->minimumHeight(), 0);
}

void TestWidgetAnimations::geometryHiddenAppliesAtOnce()
{
    auto *w = new QWidget(m_window);
    w->setGeometry(0, 0, 50, 50);
    w->show();
    CAnimationGeom geom(w);
    QSignalSpy finished(&geom, &CAnimationBase::finished);
    // The widget is visible here, so it is the false second argument that applies the geometry
    // directly. No run takes place, and therefore finished is not emitted.
    geom.animateGeometry(QRect(10, 10, 20, 20), false, 100, false);
    QCOMPARE(w->geometry(), QRect(10, 10, 20, 20));
    QVERIFY(!geom.isRunning());
    QCOMPARE(finished.count(), 0);
}

void TestWidgetAnimations::geometryWaitReturnsAtEnd()
{
    auto *w = new QWidget(m_window);
    w->setGeometry(0, 0, 50, 50);
    w->show();
    CAnimationGeom geom(w);
    QSignalSpy finished(&geom, &CAnimationBase::finished);
    QElapsedTimer timer;
    timer.start();
    // The last argument makes the call block until the move has ended, so the end geometry and the
    // signal can be checked straight after it.
    geom.animateGeometry(QRect(40, 40, 50, 50), true, 150, true);
    // Slightly less than the 150 ms asked for, to allow for timer precision.
    QVERIFY(timer.elapsed() >= 140);
    QCOMPARE(w->geometry(), QRect(40, 40, 50, 50));
    QCOMPARE(finished.count(), 1);
}

void TestWidgetAnimations::opacityOnHiddenWidgetWithoutEffect()
{
    auto *w = new QWidget(m_window);
    w->hide();
    CAnimationShow show(w);
    // On a hidden widget the effect is installed and set to the target without a run. Raising the
    // opacity does not show the widget, which stays hidden.
    show.animateOpacity(1, true, 200, false);
    QVERIFY(qobject_cast<COpacityEffect *>(w->graphicsEffect()));
    QCOMPARE(effectOpacity(w), 1.0);
    QVERIFY(!show.isRunning());
    QVERIFY(w->isHidden());
}

// Fading to a value above 0 leaves the widget visible; only reaching 0 hides it. Both calls wait
// for the end, so the checks see the final state.
void TestWidgetAnimations::opacityZeroHides()
{
    auto *w = new QWidget(m_window);
    w->show();
    CAnimationShow show(w);
    show.animateOpacity(0.5, true, 100, true);
    QVERIFY(qAbs(effectOpacity(w) - 0.5) < 1e-9);
    QVERIFY(w->isVisible());
    show.animateOpacity(0, true, 100, true);
    QVERIFY(w->isHidden());
    QCOMPARE(effectOpacity(w), 0.0);
}

void TestWidgetAnimations::opacityWithForeignEffectDoesNotAnimate()
{
    auto *w = new QWidget(m_window);
    auto *blur = new QGraphicsBlurEffect(w);
    w->setGraphicsEffect(blur);
    w->show();
    CAnimationShow show(w);
    // With a blur already installed there is nothing to fade, and it must not be replaced. The
    // target 0 still takes effect: the widget is hidden at once instead of after 500 ms.
    show.animateOpacity(0, true, 500, false);
    QVERIFY(!show.isRunning());
    QCOMPARE(w->graphicsEffect(), blur);
    QVERIFY(w->isHidden());
}

void TestWidgetAnimations::opacityOfWindow()
{
    CAnimationShow show(m_window);
    // A top-level widget changes its window opacity, so no graphics effect may be installed on it.
    show.animateOpacity(0.4, false, 100, false);
    QVERIFY(qAbs(m_window->windowOpacity() - 0.4) < 0.01);
    QVERIFY(!m_window->graphicsEffect());
}

void TestWidgetAnimations::showAnimatedFadesIn()
{
    auto *w = new FadingWidget(m_window);
    w->hide();
    w->showAnimated();
    QVERIFY(w->isVisible());
    CAnimationShow2::VisibilityAnimator *animator = w->visibilityAnimator();
    QVERIFY(animator);
    QCOMPARE(animator->parent(), w);
    // The fade starts at 0.001, read here before the event loop has had a chance to advance it.
    QCOMPARE(effectOpacity(w), 0.001);
    auto *effect = qobject_cast<COpacityEffect *>(w->graphicsEffect());
    QVERIFY(effect->isAnimating());
    QCOMPARE(animator->animator()->animation("progress")->duration(), 250);
    QCOMPARE(animator->animator()->animation("progress")->easingCurve().type(), QEasingCurve::OutCubic);
    QTRY_VERIFY(effectOpacity(w) > 0.001);
    // showFinished() marks the end of the fade, so the final opacity and the effect's idle state
    // are checked only after it.
    QTRY_COMPARE_WITH_TIMEOUT(w->showsFinished, 1, 1000);
    QCOMPARE(effectOpacity(w), 1.0);
    QVERIFY(!effect->isAnimating());
    QVERIFY(!effect->isEnabled()); // fully opaque: switched off
}

void TestWidgetAnimations::hideHalfwayFadesOutFromCurrent()
{
    auto *w = new FadingWidget(m_window);
    w->hide();
    // A slow show, so that a look every few milliseconds catches it on the
    // way up however loaded the machine; the hide keeps its own timing.
    w->hideAnimated(); // makes the animator and changes nothing
    // Forward and backward have separate durations, so only the show is stretched to 1000 ms. This
    // has to be set before showAnimated() starts the run.
    w->visibilityAnimator()->setAnimationParams(
        AnimationParams(QEasingCurve::OutCubic, 1000, QEasingCurve::InCubic, 250, 0.0, 1.0));
    QVERIFY(w->isHidden());
    w->showAnimated();
    QVERIFY(QTest::qWaitFor([w] { return effectOpacity(w) > 0.3; }));
    const double reached = effectOpacity(w);
    // Too close to full opacity, a fade from the current value could not be told from one that
    // starts at 1.
    QVERIFY2(reached < 0.95, qPrintable(QString::number(reached)));
    QElapsedTimer fading;
    fading.start();
    w->hideAnimated();
    // From where it was (within the reversal's precision), not from full
    // opacity, and over time rather than at once. Time is bounded from below
    // only, which a slow event loop cannot break.
    QVERIFY2(qAbs(effectOpacity(w) - reached) < 0.05, qPrintable(QString("%1 -> %2").arg(reached).arg(effectOpacity(w))));
    QVERIFY(w->isVisible());
    // Keeps the highest opacity seen until the widget is hidden, to catch a later jump upwards. If
    // the hide began at 0.35, no sample may reach 0.40.
    double highest = 0.0;
    QVERIFY(QTest::qWaitFor([&] {
        highest = qMax(highest, effectOpacity(w));
        return w->isHidden();
    }, 5000));
    QVERIFY2(highest < reached + 0.05, qPrintable(QString("%1 -> %2").arg(reached).arg(highest)));
    QVERIFY2(fading.elapsed() >= 100, qPrintable(QString::number(fading.elapsed())));
    QCOMPARE(effectOpacity(w), 0.0);
    // A show that is turned round before its end must not report itself finished.
    QCOMPARE(w->showsFinished, 0);
}

void TestWidgetAnimations::hideResetsProgress()
{
    auto *w = new FadingWidget(m_window);
    w->show();
    w->setSlideEdge(Qt::TopEdge, 10); // makes the animator; the shown widget starts at 1
    QCOMPARE(w->visibilityAnimator()->progress(), 1.0);
    w->showAnimated();
    QTest::qWait(30);
    // A plain hide() must also put the progress back to 0. If it stayed at its old value, the next
    // animated show would have no fade from the start.
    w->hide();
    QCOMPARE(w->visibilityAnimator()->progress(), 0.0);
    QCOMPARE(effectOpacity(w), 0.0);
    w->showAnimated();
    QVERIFY(w->isVisible());
    // Close to 0 again, so the second show begins from the bottom and not from where the first one
    // was left.
    QVERIFY(effectOpacity(w) < 0.01);
    QTRY_COMPARE_WITH_TIMEOUT(effectOpacity(w), 1.0, 1000);
}

void TestWidgetAnimations::visibleWithoutAnimation()
{
    auto *plain = new FadingWidget(m_window);
    plain->hide();
    // Showing without animation must create neither an animator nor an effect on a widget that
    // never had them.
    plain->setVisibleAnimated(true, false);
    QVERIFY(plain->isVisible());
    QVERIFY(!plain->visibilityAnimator());
    QVERIFY(!plain->graphicsEffect());

    auto *w = new FadingWidget(m_window);
    w->hide();
    // Creates the animator even with an offset of 0. The widget is hidden, so its progress starts
    // at 0.
    w->setSlideEdge(Qt::LeftEdge, 0);
    QCOMPARE(w->visibilityAnimator()->progress(), 0.0);
    // Once an animator exists, the direct path must keep it in step: progress and opacity go to 1
    // together with the widget becoming visible.
    w->setVisibleAnimated(true, false);
    QCOMPARE(w->visibilityAnimator()->progress(), 1.0);
    QVERIFY(w->isVisible());
    QCOMPARE(effectOpacity(w), 1.0);
    w->setVisibleAnimated(false, false);
    QVERIFY(w->isHidden());
}

void TestWidgetAnimations::foreignEffectShowsWithoutFade()
{
    auto *w = new FadingWidget(m_window);
    auto *blur = new QGraphicsBlurEffect(w);
    w->setGraphicsEffect(blur);
    w->hide();
    w->showAnimated();
    QVERIFY(w->isVisible());
    QCOMPARE(w->graphicsEffect(), blur);
    w->hideAnimated();
    // Waits up to a second, so the hide may come at once or after a delay; what counts is that the
    // blur survives both directions.
    QTRY_VERIFY_WITH_TIMEOUT(w->isHidden(), 1000);
    QCOMPARE(w->graphicsEffect(), blur);
}

void TestWidgetAnimations::slideEdgeReachesEffect()
{
    auto *w = new FadingWidget(m_window);
    w->hide();
    w->setSlideEdge(Qt::BottomEdge, 20);
    auto *effect = qobject_cast<COpacityEffect *>(w->graphicsEffect());
    QVERIFY(effect);
    QCOMPARE(effect->opacity(), 0.0);
    // The bottom edge gives a positive y offset, so 20 becomes (0, 20). The effect exists before
    // any show, with opacity 0 for the hidden widget.
    QCOMPARE(effect->slideOffset(), QPointF(0, 20));

    // Windows fade but never slide.
    FadingWidget window(nullptr);
    window.setSlideEdge(Qt::BottomEdge, 20);
    QVERIFY(!window.graphicsEffect());
}

QTEST_MAIN(TestWidgetAnimations)
#include "tst_widgetanimations.moc"
