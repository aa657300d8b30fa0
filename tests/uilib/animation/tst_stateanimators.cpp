/*
 * Checks the animators that turn a widget's disabled, hovered, pressed and checked states into
 * progress values from 0 to 1. The tests drive an animator through its setters, or attach it to a
 * widget and then change that widget or send it events. Afterwards they read back the progress,
 * the opacity and the property animation behind it. The constructor's first argument is the mode,
 * which decides the widget changes that are followed. The theme test must stay last: it switches
 * the shared style and leaves it switched, while an earlier test expects a 500 ms run.
 */
#include <QtTest>

#include <QPropertyAnimation>

#include "../themedtestmain.h"
#include "uilib/animation/canimateionprop.h"
#include "uilib/animation/canimationwidget.h"
#include "uilib/style/cpalette.h"

namespace {

// A theme with its own timings and disabled opacity.
class SlowTheme : public Cpalette
{
public:
    using Cpalette::Cpalette;
    QString styleId() const override { return QStringLiteral("SlowTheme"); }
    // Only id 0 differs from the base theme. The value also differs from the 0.3 an owner sets in
    // the theme test, so the result shows which source won.
    double disabledOpacity(int id) const override { return id == 0 ? 0.5 : Cpalette::disabledOpacity(id); }
    // Starts from the base theme's values and replaces only the forward duration, for ids 0 to 3.
    // The id is part of the number, so id 2 gives 1002 and a mix-up between two states shows up in
    // a comparison.
    AnimationParams animationParams(int id) const override
    {
        AnimationParams p = Cpalette::animationParams(id);
        if (id >= 0 && id <= 3)
            p.forwardDuration = 1000 + id;
        return p;
    }
};

QPropertyAnimation *animationOf(CAnimationInactive &a, const char *name)
{
    return a.animator()->animation(name);
}

// Counts the runs recorded by a spy on stateChanged, whose arguments are the new state and then
// the old one. Only a change from Stopped to Running counts, so stopping or resuming from a pause
// adds nothing.
int runsStarted(QSignalSpy &spy)
{
    int n = 0;
    for (const QList<QVariant> &args : spy)
        if (args.at(0).value<QAbstractAnimation::State>() == QAbstractAnimation::Running
            && args.at(1).value<QAbstractAnimation::State>() == QAbstractAnimation::Stopped)
            ++n;
    return n;
}

} // namespace

class TestStateAnimators : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void themeTimings_data();
    void themeTimings();
    void followsEnabledStateInMode1();
    void mode0IgnoresEnabledState();
    void hiddenDisabledWidgetShowsAtOnce();
    void repeatedStateRunsOnce();
    void withoutAnimationJumps();
    void progressWriteIgnoresFuzzyEqual();
    void mode2FollowsFocusAndHover();
    void themeChangeKeepsOwnerSettings();
};

void TestStateAnimators::initTestCase()
{
    // The spies store the signal's arguments as QVariant, and runsStarted() reads them back as
    // this type.
    qRegisterMetaType<QAbstractAnimation::State>();
    // Later tests use the current style without a null check.
    QVERIFY(CStyle::current());
}

void TestStateAnimators::themeTimings_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<int>("type");
    QTest::newRow("disabled") << QByteArray("disabledProgress") << 0;
    QTest::newRow("hovered") << QByteArray("hoveredProgress") << 1;
    QTest::newRow("pressed") << QByteArray("pressedProgress") << 2;
    QTest::newRow("checked") << QByteArray("checkedProgress") << 3;
}

// The type column serves both as index into the names array and as the id the theme is asked for,
// so the data rows and the array must keep the same order.
void TestStateAnimators::themeTimings()
{
    QFETCH(QByteArray, property);
    QFETCH(int, type);
    CAnimationWidget animator(0, nullptr);
    // The names are kept by pointer: look them up through the same literals.
    static const char *const names[] = {"disabledProgress", "hoveredProgress", "pressedProgress", "checkedProgress"};
    // Guards that shared order: a row whose property name does not match its index fails here,
    // before any timing is compared.
    QCOMPARE(QByteArray(names[type]), property);
    QCOMPARE(animator.animator()->animationParams(names[type]), CStyle::current()->animationParams(type));
    QCOMPARE(animator.disabledOpacityFactor(), CStyle::current()->disabledOpacity(0));
    // A new animator without a widget starts with every one of the four progress values at 0.
    QCOMPARE(animator.property(names[type]).toDouble(), 0.0);
}

void TestStateAnimators::followsEnabledStateInMode1()
{
    QWidget w;
    w.show();
    // The change has to run on a visible widget. On a hidden one the progress jumps straight to
    // its end, as hiddenDisabledWidgetShowsAtOnce() expects.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    CAnimationInactive animator(1, &w);
    animator.setWidget(&w);
    QCOMPARE(animator.opacity(), 1.0);
    w.setEnabled(false);
    QVERIFY(animator.isDisabled());
    // The same animation object serves both directions, so this pointer is used again after the
    // widget is enabled.
    QPropertyAnimation *run = animationOf(animator, "disabledProgress");
    QCOMPARE(run->state(), QAbstractAnimation::Running);
    QCOMPARE(run->duration(), 500);
    QCOMPARE(run->easingCurve().type(), QEasingCurve::OutCubic);
    QTRY_COMPARE_WITH_TIMEOUT(animator.disabledProgress(), 1.0, 2000);
    // Opacity falls from 1.0 to 0.4 as the progress goes from 0 to 1. It is compared with a
    // tolerance because it is a floating-point result.
    QVERIFY(qAbs(animator.opacity() - 0.4) < 1e-9);
    w.setEnabled(true);
    // Turning back switches the easing curve at once, so this is checked before the backward run
    // has ended.
    QCOMPARE(run->easingCurve().type(), QEasingCurve::InCubic);
    QTRY_COMPARE_WITH_TIMEOUT(animator.disabledProgress(), 0.0, 2000);
    QVERIFY(!animator.hasDisabledProgress());
}

// In mode 0 the attached widget's enabled state has no effect, and only an explicit setDisabled()
// moves the progress. Its second argument false skips the animation, so the value is 1 right after
// the call.
void TestStateAnimators::mode0IgnoresEnabledState()
{
    QWidget w;
    w.show();
    CAnimationInactive animator(0, &w);
    animator.setWidget(&w);
    w.setEnabled(false);
    QVERIFY(!animator.isDisabled());
    QCOMPARE(animator.disabledProgress(), 0.0);
    animator.setDisabled(true, false);
    QCOMPARE(animator.disabledProgress(), 1.0);
}

void TestStateAnimators::hiddenDisabledWidgetShowsAtOnce()
{
    QWidget w;
    w.setEnabled(false);
    CAnimationInactive animator(1, &w);
    animator.setWidget(&w);
    // The widget was disabled before it was attached, so setWidget() has to take over the existing
    // state without waiting for a change event.
    QCOMPARE(animator.disabledProgress(), 1.0);
    // QAbstractAnimation::Stopped has the value 0, so the negation means that nothing is running.
    QVERIFY(!animationOf(animator, "disabledProgress")->state());
    // Re-attaching detaches the filter from the old widget.
    QWidget other;
    animator.setWidget(&other);
    QCOMPARE(animator.widget(), &other);
    // The new widget is enabled, so attaching it brings the progress from 1 back to 0 at once.
    QCOMPARE(animator.disabledProgress(), 0.0);
    w.setEnabled(true);
    QCOMPARE(animator.disabledProgress(), 0.0);
}

void TestStateAnimators::repeatedStateRunsOnce()
{
    CAnimationWidget animator(0, nullptr);
    // The spy must exist before the first setHovered(), or the start of the run would be missed.
    QSignalSpy states(animationOf(animator, "hoveredProgress"), &QAbstractAnimation::stateChanged);
    animator.setHovered(true, true);
    // Asking again for the state already being animated to must not restart the run.
    animator.setHovered(true, true);
    QCOMPARE(runsStarted(states), 1);
    QVERIFY(animator.isHovered());
    QTRY_COMPARE_WITH_TIMEOUT(animator.hoveredProgress(), 1.0, 2000);
    QVERIFY(animator.hasHoveredProgress());
}

void TestStateAnimators::withoutAnimationJumps()
{
    CAnimationWidget animator(0, nullptr);
    animator.setAnimationEnabled(false);
    QSignalSpy changes(&animator, &CAnimationWidget::pressedProgressChanged);
    // The second argument asks for an animation, but the switch turned off above wins: the value
    // jumps to 1 and is signalled once, without steps in between.
    animator.setPressed(true, true);
    QCOMPARE(animator.pressedProgress(), 1.0);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toDouble(), 1.0);
    animator.setChecked(true, true);
    QCOMPARE(animator.checkedProgress(), 1.0);
    QVERIFY(animator.isChecked());
}

void TestStateAnimators::progressWriteIgnoresFuzzyEqual()
{
    CAnimationWidget animator(0, nullptr);
    QSignalSpy hovered(&animator, &CAnimationWidget::hoveredProgressChanged);
    QSignalSpy disabled(&animator, &CAnimationInactive::disabledProgressChanged);
    animator.setHoveredProgress(0.3);
    // Differs from the stored 0.3 by 1e-13, less than one part in 1e12, so it counts as equal and
    // no second signal is sent. The 1e-15 step on 0.5 below is the same case.
    animator.setHoveredProgress(0.3000000000001);
    animator.setDisabledProgress(0.5);
    animator.setDisabledProgress(0.5 + 1e-15);
    QCOMPARE(hovered.count(), 1);
    QCOMPARE(disabled.count(), 1);
}

// Events are sent straight to the widget, so it needs neither a window nor real focus. With
// animation off, each check can read the final value right after its event.
void TestStateAnimators::mode2FollowsFocusAndHover()
{
    QWidget w;
    CAnimationWidget animator(2, &w);
    animator.setAnimationEnabled(false);
    animator.setWidget(&w);
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(&w, &focusIn);
    QVERIFY(animator.isChecked());
    QCOMPARE(animator.checkedProgress(), 1.0);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&w, &enter);
    QVERIFY(animator.isHovered());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&w, &leave);
    QVERIFY(!animator.isHovered());
    w.setEnabled(false);
    QVERIFY(animator.isDisabled());
    // The same enter event that set hover before must have no effect while the widget is disabled.
    QApplication::sendEvent(&w, &enter);
    QVERIFY(!animator.isHovered());
    QFocusEvent focusOut(QEvent::FocusOut);
    // Losing focus still clears the checked state, even though the widget is disabled at this
    // point.
    QApplication::sendEvent(&w, &focusOut);
    QVERIFY(!animator.isChecked());

    // Mode 1 does not follow focus or hover.
    QWidget v;
    CAnimationWidget panelAnimator(1, &v);
    panelAnimator.setWidget(&v);
    QApplication::sendEvent(&v, &focusIn);
    QApplication::sendEvent(&v, &enter);
    QVERIFY(!panelAnimator.isChecked());
    QVERIFY(!panelAnimator.isHovered());
}

// Two animators live through a theme change. The first has its own opacity and hover timing and
// must keep them; the second has none and must take everything from the new theme.
void TestStateAnimators::themeChangeKeepsOwnerSettings()
{
    CAnimationWidget owned(0, nullptr);
    owned.setDisabledOpacityFactor(0.3);
    const AnimationParams hover(QEasingCurve::Linear, 77, QEasingCurve::Linear, 88, 0.0, 1.0);
    owned.setHoverAnimationParams(hover);
    CAnimationWidget themed(0, nullptr);

    auto *theme = new SlowTheme(CSystemTools::instance());
    // The theme has to be registered before setStyle() can select it by its id.
    CSystemTools::instance()->style()->registerStyle(theme);
    QVERIFY(CSystemTools::instance()->style()->setStyle(QStringLiteral("SlowTheme")));

    QCOMPARE(owned.disabledOpacityFactor(), 0.3);
    QCOMPARE(owned.animator()->animationParams("hoveredProgress"), hover);
    // Settings are kept per property: the owner replaced only the hover timing, so pressed in the
    // same animator follows the theme and gets 1000 + 2.
    QCOMPARE(owned.animator()->animationParams("pressedProgress").forwardDuration, 1002);
    QCOMPARE(themed.disabledOpacityFactor(), 0.5);
    QCOMPARE(themed.animator()->animationParams("disabledProgress").forwardDuration, 1000);
    QCOMPARE(themed.animator()->animationParams("hoveredProgress").forwardDuration, 1001);
    QCOMPARE(themed.animator()->animationParams("checkedProgress").forwardDuration, 1003);
}

UILIB_THEMED_TEST_MAIN(TestStateAnimators)
#include "tst_stateanimators.moc"
