/*
 * Tests a slider with a separate child handle by putting it in a small window and sending it
 * synthetic mouse, hover and enter events. The Fixture's fixed sizes turn pixel positions into
 * exact values, so mapping, handle geometry and painted columns are compared as numbers. A left
 * press on the groove sets the slider position and places the handle at once; the next move passes
 * the mouse grab to the handle, which drives the value until release. Values set from code animate
 * the handle instead, so tests that need its final place wait for it before comparing or
 * rendering.
 */
#include <QtTest>

#include "../themedtestmain.h"
#include "uilib/animation/canimationgeom.h"
#include "uilib/widgets/cslider.h"
#include "uilib/widgets/sliderbutton_p.h"

namespace {

// A 200 x 24 slider over 0..100 with an 8 x 24 handle, in a shown window.
struct Fixture
{
    // The window is a member and so exists before this body runs, which lets the slider take it as
    // parent. The parent then owns the slider, and no test deletes it.
    explicit Fixture(Qt::Orientation orientation = Qt::Horizontal)
    {
        slider = new CSlider(-1, orientation, &window);
        // The handle's length takes part in the mapping. Its centre can travel 200 - 8 = 192 px,
        // so values 0..100 lie at 4..196 along the slider, and the expected numbers in the tests
        // follow from that.
        slider->sliderButton()->setFixedSize(orientation == Qt::Horizontal ? QSize(8, 24) : QSize(24, 8));
        slider->setRange(0, 100);
        slider->setGeometry(orientation == Qt::Horizontal ? QRect(10, 10, 200, 24) : QRect(10, 10, 24, 200));
        slider->setGrooveColors(QColor(200, 200, 200), Qt::blue);
        window.resize(240, 240);
        window.show();
    }
    // Sends straight to the slider, even where the handle lies under the point. sendEvent delivers
    // before it returns, so the result can be checked on the next line.
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent e(QEvent::MouseButtonPress, at, slider->mapToGlobal(at), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(slider, &e);
    }
    // Takes the point in slider coordinates whoever receives the event. The local position is
    // worked out from where the receiver is at this moment, because the handle moves during a drag
    // and a fixed local point would mean a different value after each step.
    void send(QWidget *to, QEvent::Type type, QPoint sliderPos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPoint global = slider->mapToGlobal(sliderPos);
        QMouseEvent e(type, to->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(to, &e);
    }
    SliderButton *handle() const { return slider->sliderButton(); }
    QWidget window;
    CSlider *slider;
};

QImage render(QWidget *w)
{
    // Empty render flags leave out the window background and the child widgets, so pixels the
    // slider doesn't paint itself stay transparent.
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Columns of the row whose pixel has the colour, as runs' first columns.
QVector<int> runsOf(const QImage &image, int y, const QColor &color)
{
    QVector<int> starts;
    bool inside = false;
    for (int x = 0; x < image.width(); ++x) {
        // The comparison is exact, so a blended edge pixel doesn't count as a match. A tick
        // covering columns 51 and 52 adds only 51, because the second column is already inside the
        // run.
        const bool match = image.pixelColor(x, y) == color;
        if (match && !inside)
            starts << x;
        inside = match;
    }
    return starts;
}

} // namespace

class TestSlider : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs the private slots as tests, and a slot with the _data suffix supplies the rows
    // for the slot of the same name.
    void mapping_data();
    void mapping();
    void verticalMinimumAtTheBottom();
    void emptyRange();
    void pressAtTheCurrentValueChangesNothing();
    void groovePressModes_data();
    void groovePressModes();
    void groovePressHandsTheDragToTheHandle();
    void valueFromCodeAnimatesTheHandle();
    void rejectedPresses();
    void evenTicks();
    void centreTickFillsFromTheMiddle();
    void hoverTick();
    void disablingAHoveredSlider();
    void silentValue();
    void handleKnowsItsSlider();
};

// The value is (x - 4) / 192 of the range: x = 52 gives 48 / 192, a quarter, so 25. Points in the
// outer 4 px at either end, such as 0 and 200, clamp to the nearest limit.
void TestSlider::mapping_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("value");
    QTest::newRow("left edge") << 0 << 0;
    QTest::newRow("span start") << 4 << 0;
    QTest::newRow("quarter") << 52 << 25;
    QTest::newRow("middle") << 100 << 50;
    QTest::newRow("span end") << 196 << 100;
    QTest::newRow("right edge") << 200 << 100;
}

void TestSlider::mapping()
{
    QFETCH(int, x);
    QFETCH(int, value);
    Fixture f;
    QCOMPARE(f.slider->valueFromPosition(QPoint(x, 12)), value);
    QCOMPARE(f.slider->positionFromValue(0), QPoint(4, 12));
    QCOMPARE(f.slider->positionFromValue(50), QPoint(100, 12));
    QCOMPARE(f.slider->positionFromValue(100), QPoint(196, 12));
    // 150 lies above the maximum and gets the position of 100, so the handle can't be placed
    // outside the slider.
    QCOMPARE(f.slider->positionFromValue(150), QPoint(196, 12));
}

// The vertical axis is turned round: y grows downwards while the value grows upwards. The minimum
// therefore sits at 200 - 4 = 196, and y = 198 and y = 2 are beyond the two ends and clamp to 0
// and 100.
void TestSlider::verticalMinimumAtTheBottom()
{
    Fixture f(Qt::Vertical);
    QCOMPARE(f.slider->valueFromPosition(QPoint(12, 198)), 0);
    QCOMPARE(f.slider->valueFromPosition(QPoint(12, 2)), 100);
    QCOMPARE(f.slider->positionFromValue(0), QPoint(12, 196));
    QCOMPARE(f.slider->minimumSizeHint(), QSize(24, 60));
}

void TestSlider::emptyRange()
{
    Fixture f;
    // QAbstractSlider bounds the value when the range changes, so this also takes it from 0 to 30.
    // With minimum equal to maximum, no proportion can be computed from the range.
    f.slider->setRange(30, 30);
    // The handle sits at the start of the span and every point reads the minimum.
    QCOMPARE(f.slider->positionFromValue(30), QPoint(4, 12));
    QCOMPARE(f.slider->valueFromPosition(QPoint(150, 12)), 30);
    QTRY_COMPARE(f.handle()->geometry(), QRect(0, 0, 8, 24));
    // The point reads 30, which is already the value, so the press is treated like one at the
    // current value and the slider doesn't go down.
    f.press(QPoint(150, 12));
    QVERIFY(!f.slider->isSliderDown());
    QCOMPARE(f.slider->value(), 30);
}

// Value 50 lies at x = 100, exactly where the press lands. Such a press emits no sliderPressed and
// starts no drag.
void TestSlider::pressAtTheCurrentValueChangesNothing()
{
    Fixture f;
    f.slider->setValue(50);
    QSignalSpy pressed(f.slider, &QAbstractSlider::sliderPressed);
    f.press(QPoint(100, 12));
    QCOMPARE(pressed.count(), 0);
    QVERIFY(!f.slider->isSliderDown());
    // No pending press either: a move hands nothing to the handle.
    f.send(f.slider, QEvent::MouseMove, QPoint(150, 12), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(f.slider->value(), 50);
}

// The press lands on value 50. Without tracking, click mode 0 keeps value() at 0 until the
// release, while click mode 1 sets 50 during the press and doesn't hold the slider down.
void TestSlider::groovePressModes_data()
{
    QTest::addColumn<int>("clickMode");
    QTest::addColumn<bool>("tracking");
    QTest::addColumn<bool>("down");
    QTest::addColumn<int>("valueAtPress");
    QTest::newRow("hold, tracking") << 0 << true << true << 50;
    QTest::newRow("hold, no tracking: on release") << 0 << false << true << 0;
    QTest::newRow("click mode 1, no tracking") << 1 << false << false << 50;
}

void TestSlider::groovePressModes()
{
    QFETCH(int, clickMode);
    QFETCH(bool, tracking);
    QFETCH(bool, down);
    QFETCH(int, valueAtPress);
    Fixture f;
    f.slider->setClickMode(clickMode);
    f.slider->setTracking(tracking);
    f.press(QPoint(100, 12));
    QCOMPARE(f.slider->isSliderDown(), down);
    QCOMPARE(f.slider->value(), valueAtPress);
    // The handle is there at once, without animation.
    QVERIFY(!f.handle()->geometryAnimation()->isRunning());
    // The centre for 50 is 100, so the left edge is 100 - 8 / 2 = 96. This holds in the row
    // without tracking too: the handle follows the slider position, while value() still reads 0.
    QCOMPARE(f.handle()->geometry(), QRect(96, 0, 8, 24));
    f.send(f.slider, QEvent::MouseButtonRelease, QPoint(100, 12), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!f.slider->isSliderDown());
    // After the release the three rows agree, whichever moment the value was taken.
    QCOMPARE(f.slider->value(), 50);
}

// The slider got the press, so it also gets the first move. On that move it updates the value and
// makes the handle the mouse grabber, and from there the handle runs the drag.
void TestSlider::groovePressHandsTheDragToTheHandle()
{
    Fixture f;
    f.press(QPoint(100, 12));
    QCOMPARE(f.slider->value(), 50);
    f.send(f.slider, QEvent::MouseMove, QPoint(130, 12), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(QWidget::mouseGrabber(), f.handle());
    QCOMPARE(f.slider->value(), 66); // (130 - 4) / 192 of the range
    // The expected left edge goes through positionFromValue because the handle sits at the rounded
    // value 66, not at the cursor's x.
    QCOMPARE(f.handle()->geometry(), QRect(f.slider->positionFromValue(66).x() - 4, 0, 8, 24));
    // Later moves and the release reach the handle.
    f.send(f.handle(), QEvent::MouseMove, QPoint(52, 12), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(f.slider->value(), 25);
    f.send(f.handle(), QEvent::MouseButtonRelease, QPoint(52, 12), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!f.slider->isSliderDown());
    // A grab left behind would keep sending the application's mouse input to the handle. The move
    // that follows has no button down and must leave the value at 25.
    QVERIFY(!QWidget::mouseGrabber());
    f.send(f.handle(), QEvent::MouseMove, QPoint(150, 12), Qt::NoButton, Qt::NoButton);
    QCOMPARE(f.slider->value(), 25);
}

void TestSlider::valueFromCodeAnimatesTheHandle()
{
    Fixture f;
    // The handle has to rest at the start first, so that the animation checked below can only come
    // from setValue(100).
    QTRY_COMPARE(f.handle()->geometry(), QRect(0, 0, 8, 24));
    QCOMPARE(f.handle()->animationDuration(), 150);
    f.slider->setValue(100);
    QVERIFY(f.handle()->geometryAnimation()->isRunning());
    // At the maximum the centre is 196, so the left edge ends at 196 - 4 = 192.
    QTRY_COMPARE(f.handle()->geometry(), QRect(192, 0, 8, 24));
}

// x = 150 would read a value far from 0, so an accepted press would show. The second press uses
// the left button and is refused only because the slider is disabled: QWidget drops mouse events
// for disabled widgets.
void TestSlider::rejectedPresses()
{
    Fixture f;
    f.press(QPoint(150, 12), Qt::RightButton);
    QCOMPARE(f.slider->value(), 0);
    f.slider->setEnabled(false);
    f.press(QPoint(150, 12));
    QCOMPARE(f.slider->value(), 0);
}

void TestSlider::evenTicks()
{
    Fixture f;
    f.slider->setTickSize(QSize(2, 6), 0);
    f.slider->setTickColor(Qt::red);
    f.slider->setTickCount(5);
    f.slider->setValue(0);
    // Waits until the handle has settled, so that the picture isn't taken halfway through an
    // animation.
    QTRY_COMPARE(f.handle()->geometry(), QRect(0, 0, 8, 24));
    f.handle()->hide();
    const QImage image = render(f.slider);
    // From 4 to 196 in steps of 48; each tick is 2 px wide around its position.
    QCOMPARE(runsOf(image, 9, Qt::red), QVector<int>({3, 51, 99, 147, 195}));
}

// With a tick count of 1 the fill starts at the middle of the range instead of the minimum. Value
// 5 in -10..10 lies at 4 + 15 / 20 * 192 = 148, so column 120 is filled and column 80, on the
// other side of the middle at 100, is not.
void TestSlider::centreTickFillsFromTheMiddle()
{
    Fixture f;
    f.slider->setRange(-10, 10);
    f.slider->setTickCount(1);
    f.slider->setTickSize(QSize(2, 6), 0);
    f.slider->setTickColor(Qt::red);
    f.slider->setGrooveMetrics(4, 2);
    f.slider->setValue(5);
    QTRY_VERIFY(!f.handle()->geometryAnimation()->isRunning());
    f.handle()->hide();
    QImage image = render(f.slider);
    // The filled part runs from the middle tick to the handle at 148.
    QCOMPARE(image.pixelColor(120, 11), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(80, 11), QColor(200, 200, 200));
    QCOMPARE(image.pixelColor(100, 9), QColor(Qt::red));
    // At the minimum it still shows, from the handle up to the middle.
    f.handle()->show();
    f.slider->setValue(-10);
    QTRY_VERIFY(!f.handle()->geometryAnimation()->isRunning());
    f.handle()->hide();
    image = render(f.slider);
    // The handle is now at 4, so the filled part is 4..100: column 50 is inside it and column 150
    // outside.
    QCOMPARE(image.pixelColor(50, 11), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(150, 11), QColor(200, 200, 200));
}

// With a tick count of -2 the slider keeps one tick that follows the cursor. hoverTickPosition()
// is its x, or -1 when there is none.
void TestSlider::hoverTick()
{
    Fixture f;
    f.slider->setTickSize(QSize(2, 6), 0);
    f.slider->setTickCount(-2);
    QHoverEvent move(QEvent::HoverMove, QPointF(101, 12), QPointF(0, 0));
    QCoreApplication::sendEvent(f.slider, &move);
    // Snapped to the value under the cursor.
    QCOMPARE(f.slider->hoverTickPosition(), f.slider->positionFromValue(f.slider->valueFromPosition({101, 12})).x());
    // Once the cursor is on the handle the tick goes away, and further moves over the slider must
    // not bring it back while the handle counts as hovered.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(f.handle(), &enter);
    QVERIFY(f.handle()->isHovered());
    QCoreApplication::sendEvent(f.slider, &move);
    QCOMPARE(f.slider->hoverTickPosition(), -1);
}

void TestSlider::disablingAHoveredSlider()
{
    Fixture f;
    f.slider->setTickSize(QSize(2, 6), 0);
    f.slider->setTickCount(-2);
    QSignalSpy hovered(f.slider, &CSlider::hovered);
    QSignalSpy leaved(f.slider, &CSlider::leaved);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(f.slider, &enter);
    QHoverEvent move(QEvent::HoverMove, QPointF(150, 12), QPointF(0, 0));
    QCoreApplication::sendEvent(f.slider, &move);
    QCOMPARE(hovered.count(), 1);
    QVERIFY(f.slider->hoverTickPosition() >= 0);
    // No Leave event is sent here. Disabling has to end the hover by itself, with one leaved to
    // match the one hovered, or listeners would go on believing the cursor is inside.
    f.slider->setEnabled(false);
    QCOMPARE(leaved.count(), 1);
    QCOMPARE(f.slider->hoverTickPosition(), -1);
}

void TestSlider::silentValue()
{
    Fixture f;
    QSignalSpy changed(f.slider, &QAbstractSlider::valueChanged);
    // The first call passes the value the slider already has, the second a new one; neither may
    // emit valueChanged. Signals must also be unblocked afterwards, or later changes would go
    // unnoticed.
    setSliderValueSilently(f.slider, 0);
    setSliderValueSilently(f.slider, 40);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.slider->value(), 40);
    QVERIFY(!f.slider->signalsBlocked());
}

void TestSlider::handleKnowsItsSlider()
{
    Fixture f;
    // The type name is compared as text because readers of the property have to ask for exactly
    // this type. A QPointer turns null when the slider is destroyed, so a reader can test it
    // before use.
    const QVariant v = f.handle()->property("PROP_POINTER_TO_SLIDER");
    QCOMPARE(QByteArray(v.typeName()), QByteArray("QPointer<CSlider>"));
    QCOMPARE(v.value<QPointer<CSlider>>().data(), f.slider);
    // The -1 is the type the Fixture passed to the slider, which hands it on to its handle.
    QCOMPARE(f.handle()->styleType(), -1);
    // The handle takes no focus of its own and names the slider as its proxy, so keyboard focus
    // stays with the slider.
    QCOMPARE(f.handle()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(f.handle()->focusProxy(), f.slider);
}

// The test class has Q_OBJECT in a .cpp file, so its moc output must be included below; without it
// the meta-object is undefined and linking fails.
UILIB_THEMED_TEST_MAIN(TestSlider)
#include "tst_cslider.moc"
