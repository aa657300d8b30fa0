/*
 * Drives one IntSelector through its setters, its spin box and synthetic mouse, wheel and key
 * events, and checks that the slider, the spin box and the selector end on the same number. The
 * tests separate silent from reported changes: setValue emits nothing and records nothing,
 * setValueSilently records oldValue and newValue without a signal, and setIntValue, typing,
 * dragging and a focused wheel turn emit valueChanged. A test builds its own Fixture and attaches
 * its spy afterwards, so the setup value of 10 is never counted.
 */
#include "canvas/workplaceview.h"
#include "toolpanels/selectors/intselector.h"

#include "uilib/widgets/cslider.h"
#include "uilib/widgets/cspinbox.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/widgets/sliderbutton_p.h"

#include "../../widgettest.h"

#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// One selector over 0..99 showing 10, in a shown and active window.
struct Fixture
{
    // The starting 10 goes in through setValue, which leaves oldValue and newValue invalid, so the
    // first recorded pair comes from the test's own action. The children are found by type, which
    // works as long as the selector holds one of each.
    Fixture()
    {
        auto *layout = new QVBoxLayout(&window);
        selector = new IntSelector;
        layout->addWidget(selector);
        slider = selector->findChild<CSlider *>();
        spinBox = selector->findChild<CSpinBox *>();
        title = selector->findChild<CWidgetText *>();
        // 99 steps over at least 300 pixels keep neighbouring values on different pixels, which
        // the drag test needs when it moves one value at a time.
        slider->setMinimumWidth(300);
        selector->setValue(10);
        window.resize(400, 120);
        if (!WidgetTest::showAndActivate(&window))
            qWarning("window not active");
    }

    // Sends one notch upwards, an angle delta of 120, to the target's centre. sendEvent delivers
    // at once, so the caller can compare values on the next line.
    void wheel(QWidget *target)
    {
        const QPoint at = target->rect().center();
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &event);
    }

    // The layout makes the window the selector's parent, so the raw pointers below stay valid
    // until the fixture goes and need no delete.
    QWidget window;
    IntSelector *selector;
    CSlider *slider;
    CSpinBox *spinBox;
    CWidgetText *title;
};

} // namespace

class TestIntSelector : public QObject
{
    Q_OBJECT

private slots:
    void silentValues_data();
    void silentValues();
    void dragRecordsItsStart();
    void spinBoxChangesRecordTheSlider();
    void setValueSilentlyRecordsThePair();
    void modes();
    void centeredScale();
    void wheel();
    void escapeGivesTheCanvasTheKeys();
    void emptyTitleHidesCaption();
};

// The fixture shows 10 beforehand, so 10 in the last column means that a value without a number
// left the old one in place.
void TestIntSelector::silentValues_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("shown");
    QTest::newRow("number") << int(IntSelector::Default) << QVariant(42) << 42;
    QTest::newRow("numeric text") << int(IntSelector::Default) << QVariant(QStringLiteral("7")) << 7;
    QTest::newRow("no number") << int(IntSelector::Default) << QVariant(QStringLiteral("abc")) << 10;
    QTest::newRow("invalid") << int(IntSelector::Default) << QVariant() << 10;
    QTest::newRow("percent clamps") << int(IntSelector::Percent) << QVariant(250) << 100;
    QTest::newRow("degree clamps") << int(IntSelector::Degree) << QVariant(-500) << -180;
}

void TestIntSelector::silentValues()
{
    QFETCH(int, mode);
    QFETCH(QVariant, value);
    QFETCH(int, shown);
    Fixture f;
    // The mode has to come before the value because it sets the range: 250 becomes 100 under
    // Percent and -500 becomes -180 under Degree.
    f.selector->setMode(IntSelector::TypeSlider(mode));
    QSignalSpy spy(f.selector, &IntSelector::valueChanged);
    f.selector->setValue(value);
    QCOMPARE(f.slider->value(), shown);
    QCOMPARE(f.spinBox->value(), shown);
    QCOMPARE(f.selector->value(), shown);
    QCOMPARE(spy.count(), 0);
    // An invalid pair tells setValue apart from setValueSilently, which is equally quiet but fills
    // both fields.
    QVERIFY(!f.selector->oldValue.isValid());
    QVERIFY(!f.selector->newValue.isValid());
}

void TestIntSelector::dragRecordsItsStart()
{
    Fixture f;
    QSignalSpy spy(f.selector, &IntSelector::valueChanged);
    // The handle's centre sits at the value's position; the press grabs the pointer.
    const QPoint start = f.slider->positionFromValue(10);
    WidgetTest::moveTo(f.slider, start);
    WidgetTest::press(f.slider, start);
    QVERIFY(f.slider->isSliderDown());
    // The press alone records the start, before the value has moved.
    QCOMPARE(f.selector->oldValue, QVariant(10));
    for (int v = 11; v <= 40; ++v)
        WidgetTest::sendMouse(f.slider, f.slider->positionFromValue(v), Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    WidgetTest::release(f.slider, f.slider->positionFromValue(40));
    QCOMPARE(f.slider->value(), 40);
    QCOMPARE(f.spinBox->value(), 40);
    // Two or more signals show that the value is reported during the drag and not just on release.
    // That oldValue is still 10 afterwards shows that the later reports do not replace the start.
    QVERIFY(spy.count() >= 2);
    QCOMPARE(spy.last().first().toInt(), 40);
    QCOMPARE(f.selector->oldValue, QVariant(10));
    QCOMPARE(f.selector->newValue, QVariant(40));
}

void TestIntSelector::spinBoxChangesRecordTheSlider()
{
    Fixture f;
    QSignalSpy spy(f.selector, &IntSelector::valueChanged);
    // Unlike setValue, setIntValue behaves as a user change: it records 10 and 25 and emits once.
    f.selector->setIntValue(25);
    QCOMPARE(f.selector->oldValue, QVariant(10));
    QCOMPARE(f.selector->newValue, QVariant(25));
    QCOMPARE(f.slider->value(), 25);
    QCOMPARE(spy.count(), 1);

    // Typed: each key that changes the number is one change.
    f.spinBox->setFocus();
    // With the whole text selected the key replaces 25, giving 7; without it the digit would join
    // the old ones. The 25 left by the first half becomes the new oldValue.
    f.spinBox->selectAll();
    QTest::keyClick(f.spinBox, Qt::Key_7);
    QCOMPARE(f.selector->oldValue, QVariant(25));
    QCOMPARE(f.selector->newValue, QVariant(7));
    QCOMPARE(f.slider->value(), 7);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.last().first().toInt(), 7);
}

// The combination of the other two routes: the pair is recorded as for a user change, yet
// valueChanged stays quiet as for setValue.
void TestIntSelector::setValueSilentlyRecordsThePair()
{
    Fixture f;
    QSignalSpy spy(f.selector, &IntSelector::valueChanged);
    f.selector->setValueSilently(33);
    QCOMPARE(f.selector->oldValue, QVariant(10));
    QCOMPARE(f.selector->newValue, QVariant(33));
    QCOMPARE(f.slider->value(), 33);
    QCOMPARE(f.spinBox->value(), 33);
    QCOMPARE(spy.count(), 0);
}

void TestIntSelector::modes()
{
    Fixture f;
    QSignalSpy spy(f.selector, &IntSelector::valueChanged);
    f.selector->setMode(IntSelector::Percent);
    QCOMPARE(f.selector->mode(), IntSelector::Percent);
    QCOMPARE(f.spinBox->suffix(), QStringLiteral("%"));
    QCOMPARE(f.slider->maximum(), 100);
    QCOMPARE(f.spinBox->maximum(), 100);
    QCOMPARE(spy.count(), 0); // both already showed 10

    f.selector->setMode(IntSelector::Degree);
    QCOMPARE(f.spinBox->suffix(), QStringLiteral("°"));
    QCOMPARE(f.slider->minimum(), -180);
    QCOMPARE(f.spinBox->minimum(), -180);
    QCOMPARE(f.spinBox->maximum(), 180);

    // Default keeps the range and the suffix.
    f.selector->setMode(IntSelector::Default);
    QCOMPARE(f.spinBox->suffix(), QStringLiteral("°"));
    QCOMPARE(f.slider->maximum(), 180);

    // The range shrinks from -180..180 in two steps. The value 10 survives the new minimum of -5,
    // then the maximum of 5 pulls both widgets down to 5.
    f.selector->setMinimum(-5);
    f.selector->setMaximum(5);
    QCOMPARE(f.slider->maximum(), 5);
    QCOMPARE(f.spinBox->maximum(), 5);
    QCOMPARE(f.spinBox->minimum(), -5);
    QCOMPARE(f.spinBox->value(), 5);
    QCOMPARE(f.slider->value(), 5);
}

void TestIntSelector::centeredScale()
{
    Fixture f;
    f.selector->setMode(IntSelector::Percent);
    // A centered scale of 1 gives one tick and the range -10..10. It replaces the 0..100 bounds of
    // Percent but keeps the suffix and the mode.
    f.selector->setCenteredScale(1);
    QCOMPARE(f.slider->tickCount(), 1);
    QCOMPARE(f.slider->minimum(), -10);
    QCOMPARE(f.slider->maximum(), 10);
    QCOMPARE(f.spinBox->minimum(), -10);
    QCOMPARE(f.spinBox->maximum(), 10);
    QCOMPARE(f.spinBox->suffix(), QStringLiteral("%"));
    QCOMPARE(f.selector->mode(), IntSelector::Percent);
}

void TestIntSelector::wheel()
{
    Fixture f;
    QSignalSpy spy(f.selector, &IntSelector::valueChanged);
    f.wheel(f.slider);
    // The handle is a widget of its own and receives its own wheel events, so it is tried
    // separately from the slider.
    f.wheel(f.slider->sliderButton());
    QCOMPARE(f.slider->value(), 10);

    // Focus is parked on the slider so that the spin box is certainly without it; an unfocused
    // spin box must not react to the wheel.
    f.slider->setFocus();
    QVERIFY(!f.spinBox->hasFocus());
    f.wheel(f.spinBox);
    QCOMPARE(f.spinBox->value(), 10);
    QCOMPARE(spy.count(), 0);

    // The same notch on the focused spin box counts: 10 becomes 11, the slider follows, and one
    // signal is sent.
    f.spinBox->setFocus();
    QVERIFY(f.spinBox->hasFocus());
    f.wheel(f.spinBox);
    QCOMPARE(f.spinBox->value(), 11);
    QCOMPARE(f.slider->value(), 11);
    QCOMPARE(spy.count(), 1);
}

void TestIntSelector::escapeGivesTheCanvasTheKeys()
{
    Fixture f;
    WorkplaceView *view = WorkplaceView::instance();
    // The view is a shared instance. It joins the fixture's window so that it can take the
    // keyboard focus within the same active window.
    f.window.layout()->addWidget(view);
    view->show();
    f.spinBox->setFocus();
    QVERIFY(f.spinBox->hasFocus());
    QTest::keyClick(f.spinBox, Qt::Key_Escape);
    QTRY_VERIFY(view->hasFocus());
    // Takes the shared view out again before the fixture is destroyed; as a child of the window it
    // would be deleted along with it.
    view->setParent(nullptr);
}

void TestIntSelector::emptyTitleHidesCaption()
{
    Fixture f;
    f.selector->setTitle(QStringLiteral("Размер"));
    QVERIFY(f.title->isVisible());
    QCOMPARE(f.title->text(), QStringLiteral("Размер"));
    f.selector->setTitle(QString());
    // isHidden reads the caption's own flag, so this proves that the empty title hid it and not
    // some parent. The next title must bring it back.
    QVERIFY(f.title->isHidden());
    f.selector->setTitle(QStringLiteral("Сила"));
    QVERIFY(f.title->isVisible());
}

EDITOR_THEMED_TEST_MAIN(TestIntSelector)
#include "tst_intselector.moc"
