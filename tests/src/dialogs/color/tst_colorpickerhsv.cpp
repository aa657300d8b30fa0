/*
 * Exercises the HSV colour picker and the hue slider's groove through their public calls, mouse
 * events sent to them and pixels read back from grabs. Horizontal position in the picker's square
 * stands for saturation and vertical position for value, brightest at the top, while hue is set
 * from outside. Tests that need geometry or painting build a Fixture with a shown window; the
 * others use a bare picker. Signal spies separate the loud setter and mouse input, which report a
 * colour, from the silent setter, which must not.
 */
#include "dialogs/color/colorpickerhsv.h"
#include "dialogs/color/colorslider.h"

#include "uilib/widgets/sliderbutton_p.h"

#include "../../widgettest.h"

#include <QSignalSpy>

namespace {

// A picker whose square is 260 x 195 at (9, 9), in a shown window.
struct Fixture
{
    Fixture()
    {
        picker = new ColorPickerHSV(&window);
        // The square is inset by 9 on each side: 278 - 18 = 260 and 213 - 18 = 195. The points
        // used in the tests depend on this size.
        picker->setGeometry(0, 0, 278, 213);
        window.resize(300, 240);
        window.show();
        // A window that never gets exposed gives just a warning here, and the test goes on.
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("window not exposed");
    }

    QColor pixel(QPoint at) const { return picker->grab().toImage().pixelColor(at); }

    QWidget window;
    // A child of window, which deletes it.
    ColorPickerHSV *picker;
};

// Joins the three components into one string, so a failed comparison shows the whole state at
// once.
QString hsv(const ColorPickerHSV *picker)
{
    return QStringLiteral("%1 %2 %3").arg(picker->hue()).arg(picker->saturation()).arg(picker->value());
}

} // namespace

class TestColorPickerHSV : public QObject
{
    Q_OBJECT

private slots:
    void startsRed();
    void clamping_data();
    void clamping();
    void equalValues();
    void picking_data();
    void picking();
    void dragBeyondTheSquare();
    void hueRedrawsTheSquare();
    void handlePosition();
    void rainbowGroove();
};

void TestColorPickerHSV::startsRed()
{
    ColorPickerHSV picker;
    QCOMPARE(hsv(&picker), QStringLiteral("0 255 255"));
    QCOMPARE(picker.color(), QColor(Qt::red));
    QCOMPARE(picker.minimumSize(), QSize(260, 195));
    QCOMPARE(picker.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(picker.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

void TestColorPickerHSV::clamping_data()
{
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("s");
    QTest::addColumn<int>("v");
    QTest::addColumn<QString>("stored");
    QTest::newRow("above") << 400 << 300 << -5 << "359 255 0";
    // QColor gives -1 as the hue of greys, so a colour handed over from it can bring this value;
    // it has to be stored as 0.
    QTest::newRow("achromatic hue") << -1 << 0 << 0 << "0 0 0";
    QTest::newRow("inside") << 200 << 100 << 50 << "200 100 50";
}

void TestColorPickerHSV::clamping()
{
    QFETCH(int, h);
    QFETCH(int, s);
    QFETCH(int, v);
    QFETCH(QString, stored);
    ColorPickerHSV loud;
    QSignalSpy spy(&loud, &ColorPickerHSV::colorSelected);
    loud.setHsv(h, s, v);
    QCOMPARE(hsv(&loud), stored);
    QCOMPARE(spy.count(), 1);
    // The signal must carry the clamped colour, not the arguments as they were passed.
    QCOMPARE(spy.first().first().value<QColor>(), loud.color());
    QCOMPARE(loud.color().alpha(), 255);

    ColorPickerHSV silent;
    QSignalSpy silentSpy(&silent, &ColorPickerHSV::colorSelected);
    silent.setHsvSilently(h, s, v);
    QCOMPARE(hsv(&silent), stored);
    QCOMPARE(silentSpy.count(), 0);
}

void TestColorPickerHSV::equalValues()
{
    ColorPickerHSV picker;
    QSignalSpy spy(&picker, &ColorPickerHSV::colorSelected);
    // These are the values a new picker starts with, so the setter has to report even when nothing
    // changes.
    picker.setHsv(0, 255, 255);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().value<QColor>(), QColor(Qt::red));
}

void TestColorPickerHSV::picking_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("saturation");
    QTest::addColumn<int>("value");
    QTest::newRow("left of and above") << QPoint(2, 3) << 0 << 255;
    QTest::newRow("top left corner") << QPoint(9, 9) << 0 << 255;
    // The offset is (130, 97) in the square. 130 * 255 / 260 = 127.5 is cut to 127, and 97 * 255 /
    // 195 = 126.8 is cut to 126, which leaves 255 - 126 = 129.
    QTest::newRow("middle") << QPoint(139, 106) << 127 << 129;
    QTest::newRow("bottom right corner") << QPoint(269, 204) << 255 << 0;
    QTest::newRow("right of and below") << QPoint(276, 211) << 255 << 0;
}

void TestColorPickerHSV::picking()
{
    QFETCH(QPoint, at);
    QFETCH(int, saturation);
    QFETCH(int, value);
    Fixture f;
    // Starts away from the expected results, and silently before the spy exists. Hue 30 must
    // survive the press, which sets saturation and value alone.
    f.picker->setHsvSilently(30, 10, 10);
    QSignalSpy spy(f.picker, &ColorPickerHSV::colorSelected);
    WidgetTest::moveTo(f.picker, at);
    WidgetTest::press(f.picker, at);
    QCOMPARE(hsv(f.picker), QStringLiteral("30 %1 %2").arg(saturation).arg(value));
    QCOMPARE(spy.count(), 1);
    // QColor's equality also compares the colour spec, so the expected HSV colour is converted to
    // RGB first.
    QCOMPARE(spy.last().first().value<QColor>(), QColor::fromHsv(30, saturation, value).toRgb());
    WidgetTest::release(f.picker, at);
    // A press on the current point still reports.
    WidgetTest::press(f.picker, at);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.last().first().value<QColor>(), QColor::fromHsv(30, saturation, value).toRgb());
    WidgetTest::release(f.picker, at);
}

void TestColorPickerHSV::dragBeyondTheSquare()
{
    Fixture f;
    QSignalSpy spy(f.picker, &ColorPickerHSV::colorSelected);
    WidgetTest::moveTo(f.picker, QPoint(100, 100));
    WidgetTest::press(f.picker, QPoint(100, 100));
    // Outside the widget too: the press grabbed the pointer.
    WidgetTest::sendMouse(f.picker, QPoint(400, 500), Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    WidgetTest::release(f.picker, QPoint(400, 500));
    QCOMPARE(hsv(f.picker), QStringLiteral("0 255 0"));
    // One report for the press and one for the move; the release at the same point adds none.
    QCOMPARE(spy.count(), 2);
}

void TestColorPickerHSV::hueRedrawsTheSquare()
{
    Fixture f;
    const QPoint topRight(266, 11);
    QCOMPARE(f.pixel(topRight).hue(), 0);
    f.picker->setHsvSilently(120, 255, 255);
    QVERIFY(qAbs(f.pixel(topRight).hue() - 120) <= 1);
    // The bottom row is black whatever the hue.
    QCOMPARE(f.pixel(QPoint(200, 203)).value(), 1);
    // Saturation and value move only the ring.
    f.picker->setHsvSilently(120, 0, 0);
    // The ring now stands at the opposite corner, (9, 204), so this pixel shows the square itself.
    QVERIFY(qAbs(f.pixel(topRight).hue() - 120) <= 1);
}

void TestColorPickerHSV::handlePosition()
{
    Fixture f;
    f.picker->setHsvSilently(0, 0, 255);
    QCOMPARE(f.picker->handlePosition(), QPointF(9, 9));
    f.picker->setHsvSilently(0, 255, 0);
    QCOMPARE(f.picker->handlePosition(), QPointF(269, 204));
    f.picker->setHsvSilently(0, 51, 153);
    // 51 * 260 / 255 = 52 to the right, and (255 - 153) * 195 / 255 = 78 down.
    QCOMPARE(f.picker->handlePosition(), QPointF(9 + 52, 9 + 78));
    // The ring is painted in the colour it stands on.
    f.picker->setHsvSilently(240, 255, 255);
    QCOMPARE(f.pixel(QPoint(269, 9) + QPoint(-2, 2)), QColor(Qt::blue));
}

void TestColorPickerHSV::rainbowGroove()
{
    QWidget window;
    auto *slider = new ColorSlider(&window);
    QCOMPARE(slider->minimum(), 0);
    QCOMPARE(slider->maximum(), 359);
    // With 360 pixels for hues 0 to 359, the hue at a pixel is close to its x.
    slider->setGeometry(0, 0, 360, 24);
    slider->sliderButton()->hide();
    window.resize(380, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QImage image(slider->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Empty render flags leave out the window background and the children, so what the groove does
    // not cover stays transparent in the image.
    slider->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    const int y = 12;
    for (int x : {30, 90, 180, 270, 330}) {
        const QColor c = image.pixelColor(x, y);
        // The tolerance of 4 allows for small shifts of the gradient against the pixel grid.
        QVERIFY2(qAbs(c.hue() - x) <= 4, qPrintable(QStringLiteral("x %1 hue %2").arg(x).arg(c.hue())));
        QCOMPARE(c.saturation(), 255);
    }
    // Rounded ends: the corner stays clear.
    QCOMPARE(image.pixelColor(1, 0).alpha(), 0);
}

EDITOR_THEMED_TEST_MAIN(TestColorPickerHSV)
#include "tst_colorpickerhsv.moc"
