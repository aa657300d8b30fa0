/*
 * Checks how CPanelDraw turns margins, borders, padding and state colours into hook calls, size
 * hints and pixels, and how the free colour functions mix colours. Geometry tests pass fixed
 * colours through paintBox, which sizes the box, paints it on a transparent image and returns the
 * image for single pixels to be probed. The colour functions are tested from tables, with one step
 * of tolerance per compared channel for rounding. mixStateColor takes its state from progress
 * values set by hand on a CAnimationWidget, and the last test joins both halves by letting the box
 * mix its own stored colours.
 */
#include <QtTest>

#include <QPainter>

#include "../themedtestmain.h"
#include "uilib/animation/canimationwidget.h"
#include "uilib/paint/colormixing.h"
#include "uilib/paint/cpainter.h"
#include "uilib/paint/cpaneldraw.h"

// Lets StateColors be a test data column and be read back with QFETCH. The macro must stand at
// global scope, ahead of that use.
Q_DECLARE_METATYPE(StateColors)

namespace {

// Counts the hooks the setters call.
class CountingDraw : public CPanelDraw
{
public:
    // There is no widget behind the box; the tests need only its counters and the image it paints
    // on.
    CountingDraw() : CPanelDraw(nullptr) {}
    int hintChanges = 0;
    int invalidations = 0;
    int updates = 0;
    void sizeHintChanged(const QVariant &) override { ++hintChanges; }
    // Forwards to the base class so that the box still drops its old layout. The other two hooks
    // stop at the counter.
    void invalidate() override
    {
        ++invalidations;
        CPanelDraw::invalidate();
    }
    void update() override { ++updates; }
};

// Takes the size in logical units and scales it to device pixels, so 40 x 20 at 1.25 gives a 50 x
// 25 image. Tests then probe the result in device pixels.
QImage paintBox(CPanelDraw &box, QSize size, const QColor &border, const QColor &background, double ratio = 1.0)
{
    QImage image(qRound(size.width() * ratio), qRound(size.height() * ratio), QImage::Format_ARGB32_Premultiplied);
    // Makes painting on the image use logical units, as on a scaled screen.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // Needed before painting: a box that never got a size paints nothing.
    box.setSize(size);
    CPainter context(&image);
    box.paint(&context, border, background);
    return image;
}

// Looks at alpha alone, so even a faint trace of paint counts, whatever its colour.
bool isEmpty(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha())
                return false;
    return true;
}

// Sets only the listed states and leaves the others as StateColors creates them, which the mixing
// rows rely on as "no colour given". In those rows 0 to 3 are normal, hovered, pressed and
// disabled, while 4 and 7 are normal and disabled when checked.
StateColors colorsWith(std::initializer_list<std::pair<int, QColor>> entries)
{
    StateColors colors;
    for (const auto &e : entries)
        colors[e.first] = e.second;
    return colors;
}

} // namespace

// Several slots share their name with the free function they test, so their bodies call it with a
// leading "::". Each _data slot fills the table for its namesake.
class TestPanelDraw : public QObject
{
    Q_OBJECT

private slots:
    void settersCallHooksOnlyOnChange();
    void colourSettersRepaint();
    void boxModelExample();
    void paintsNothingBeforeFirstSize();
    void unequalBordersPaintStrips();
    void roundedBorderUsesLeftWidth();
    void nothingToPaint_data();
    void nothingToPaint();
    void fillInsideUniformBorder();
    void fractionalRatioKeepsBorderOnPixels();

    void interpolateColor_data();
    void interpolateColor();
    void blendColorOver_data();
    void blendColorOver();
    void mixStateColor_data();
    void mixStateColor();
    void paintAnimatedMixesByAnimator();
};

void TestPanelDraw::settersCallHooksOnlyOnChange()
{
    CountingDraw box;
    // Empty values equal the starting state, so no hook may fire.
    box.setMargins(QMargins());
    box.setPadding(QMargins());
    box.setBorderWidths(QMargins());
    box.setBorderRadius(CornerRadii());
    QCOMPARE(box.hintChanges, 0);
    QCOMPARE(box.invalidations, 0);

    box.setMargins(QMargins(1, 1, 1, 1));
    box.setPadding(QMargins(2, 0, 2, 0));
    box.setBorderWidths(QMargins(1, 1, 1, 1));
    box.setBorderRadius(CornerRadii(3));
    // Four real changes, each reported once to both hooks; the repeated radius that follows adds
    // nothing.
    QCOMPARE(box.hintChanges, 4);
    QCOMPARE(box.invalidations, 4);
    box.setBorderRadius(CornerRadii(3));
    QCOMPARE(box.hintChanges, 4);

    box.setSize(QSize(10, 10));
    QCOMPARE(box.invalidations, 5);
    box.setSize(QSize(10, 10));
    QCOMPARE(box.invalidations, 5);
    QCOMPARE(box.hintChanges, 4); // size never touches the hint
    // Setting the size leaves the box at the origin, so this rectangle is the current one and does
    // not count as a change.
    box.setRect(QRect(0, 0, 10, 10));
    QCOMPARE(box.invalidations, 5);
    // Moving the box without resizing it still invalidates the layout.
    box.setRect(QRect(2, 2, 10, 10));
    QCOMPARE(box.invalidations, 6);
}

void TestPanelDraw::colourSettersRepaint()
{
    CountingDraw box;
    StateColors colors;
    // A fresh StateColors equals what the box starts with, so neither call repaints.
    box.setBackgroundColors(colors);
    box.setBorderColors(colors);
    QCOMPARE(box.updates, 0);
    // One differing state out of the set is enough to trigger a repaint.
    colors[StateColors::CheckedPressed] = Qt::red;
    box.setBackgroundColors(colors);
    QCOMPARE(box.updates, 1);
    QCOMPARE(box.backgroundColors(), colors);
    box.setBackgroundColors(colors);
    QCOMPARE(box.updates, 1);

    box.setBorderDashPattern({}, 0);
    QCOMPARE(box.updates, 1);
    box.setBorderDashPattern({2, 2}, 1);
    // The offset is compared with a tolerance: 1 + 1e-14 counts as 1, so these two calls add a
    // single update.
    box.setBorderDashPattern({2, 2}, 1 + 1e-14);
    QCOMPARE(box.updates, 2);
    box.setBorderDashPattern({2, 2}, 0);
    QCOMPARE(box.updates, 3);
    // Filling inside the border is off at the start, so the first call changes nothing and only
    // the second repaints.
    box.setFillInsideBorder(false);
    box.setFillInsideBorder(true);
    QCOMPARE(box.updates, 4);
    // Colours, dashes and the fill mode affect painting only, never the size.
    QCOMPARE(box.hintChanges, 0);
}

void TestPanelDraw::boxModelExample()
{
    CPanelDraw box(nullptr);
    box.setMargins(QMargins(1, 1, 1, 1));
    box.setBorderWidths(QMargins(2, 2, 2, 2));
    box.setPadding(QMargins(3, 0, 3, 0));
    // With no content the hint is the frame alone: 2 x (1 + 2 + 3) = 12 across and 2 x (1 + 2 + 0)
    // = 6 down.
    QCOMPARE(box.sizeHint(), QSize(12, 6));
    QCOMPARE(box.minimumSizeHint(), QSize(12, 6));
    const QImage image = paintBox(box, QSize(40, 20), Qt::blue, Qt::green);
    // The content starts at 1 + 2 + 3 = 6 across and 1 + 2 = 3 down, and keeps 40 - 12 = 28 by 20
    // - 6 = 14.
    QCOMPARE(box.contentRect(), QRect(6, 3, 28, 14));
    // The border box is (1, 1, 38, 18): a 2-unit blue frame, green inside.
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(image.pixelColor(39, 19).alpha(), 0);
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(2, 10), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(38, 18), QColor(Qt::blue));
    // The background also covers the padding: green begins at 3, right after the border, although
    // the content begins at 6.
    QCOMPARE(image.pixelColor(3, 3), QColor(Qt::green));
    QCOMPARE(image.pixelColor(36, 16), QColor(Qt::green));
}

void TestPanelDraw::paintsNothingBeforeFirstSize()
{
    CPanelDraw box(nullptr);
    box.setPadding(QMargins(1, 1, 1, 1));
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends painting before the pixels are read.
        CPainter context(&image);
        box.paint(&context, Qt::red, Qt::red);
    }
    QVERIFY(isEmpty(image));
    // Padding alone gives no content rectangle; a size must be set first.
    QVERIFY(!box.contentRect().isValid());
}

void TestPanelDraw::unequalBordersPaintStrips()
{
    CPanelDraw box(nullptr);
    // Only the top has a width, so the border is drawn as separate strips, one for each side that
    // has one.
    box.setBorderWidths(QMargins(0, 1, 0, 0));
    box.setBorderDashPattern({1, 3}, 0);
    // The invalid background colour means no fill, so anything outside the top strip must stay
    // transparent.
    const QImage image = paintBox(box, QSize(20, 10), Qt::red, QColor());
    for (int x = 0; x < 20; ++x)
        QCOMPARE(image.pixelColor(x, 0), QColor(Qt::red)); // solid: no dash pattern
    for (int x = 0; x < 20; ++x)
        QCOMPARE(image.pixelColor(x, 1).alpha(), 0);
    QCOMPARE(image.pixelColor(0, 5).alpha(), 0);

    CPanelDraw sides(nullptr);
    // The order is left, top, right, bottom. In a 20 x 10 box red covers x 0 to 2 and 18 to 19,
    // and y 0 and 6 to 9; the probes sit on both sides of each boundary.
    sides.setBorderWidths(QMargins(3, 1, 2, 4));
    sides.setFillInsideBorder(true);
    const QImage all = paintBox(sides, QSize(20, 10), Qt::red, Qt::green);
    QCOMPARE(all.pixelColor(2, 5), QColor(Qt::red));
    QCOMPARE(all.pixelColor(3, 5), QColor(Qt::green));
    QCOMPARE(all.pixelColor(17, 5), QColor(Qt::green));
    QCOMPARE(all.pixelColor(18, 5), QColor(Qt::red));
    QCOMPARE(all.pixelColor(10, 0), QColor(Qt::red));
    QCOMPARE(all.pixelColor(10, 1), QColor(Qt::green));
    QCOMPARE(all.pixelColor(10, 5), QColor(Qt::green));
    QCOMPARE(all.pixelColor(10, 6), QColor(Qt::red));
}

void TestPanelDraw::roundedBorderUsesLeftWidth()
{
    CPanelDraw box(nullptr);
    // A rounded border is drawn with one width all round, taken from the left side. Top and bottom
    // ask for 2 but get 1, so rows 1 and 18 are already green.
    box.setBorderWidths(QMargins(1, 2, 1, 2));
    box.setBorderRadius(CornerRadii(4));
    const QImage image = paintBox(box, QSize(30, 20), Qt::red, Qt::green);
    QCOMPARE(image.pixelColor(15, 0), QColor(Qt::red));
    QCOMPARE(image.pixelColor(15, 1), QColor(Qt::green)); // 1 unit on top too
    QCOMPARE(image.pixelColor(15, 19), QColor(Qt::red));
    QCOMPARE(image.pixelColor(15, 18), QColor(Qt::green));
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0); // rounded corner
}

void TestPanelDraw::nothingToPaint_data()
{
    QTest::addColumn<QMargins>("widths");
    QTest::addColumn<QColor>("border");
    QTest::addColumn<QColor>("background");
    // An invalid QColor stands for "no colour". The rows cover the ways a part can drop out: no
    // width, zero alpha, or no colour despite a width.
    QTest::newRow("border colour, no widths") << QMargins() << QColor(Qt::red) << QColor();
    QTest::newRow("transparent background") << QMargins() << QColor() << QColor(0, 255, 0, 0);
    QTest::newRow("both") << QMargins() << QColor(Qt::red) << QColor(0, 255, 0, 0);
    QTest::newRow("invalid border colour") << QMargins(1, 1, 1, 1) << QColor() << QColor();
}

void TestPanelDraw::nothingToPaint()
{
    QFETCH(QMargins, widths);
    QFETCH(QColor, border);
    QFETCH(QColor, background);
    CPanelDraw box(nullptr);
    box.setBorderWidths(widths);
    QVERIFY(isEmpty(paintBox(box, QSize(10, 10), border, background)));
}

void TestPanelDraw::fillInsideUniformBorder()
{
    CPanelDraw box(nullptr);
    box.setBorderWidths(QMargins(2, 2, 2, 2));
    box.setFillInsideBorder(true);
    // A half-transparent border reveals what lies beneath: had the fill run under it, the pixel
    // would be opaque and partly green.
    const QImage image = paintBox(box, QSize(20, 10), QColor(255, 0, 0, 128), Qt::green);
    QCOMPARE(image.pixelColor(1, 5).alpha(), 128); // nothing under the border
    QCOMPARE(image.pixelColor(1, 5).green(), 0);
    QCOMPARE(image.pixelColor(2, 5), QColor(Qt::green));
}

void TestPanelDraw::fractionalRatioKeepsBorderOnPixels()
{
    CPanelDraw box(nullptr);
    box.setMargins(QMargins(1, 1, 1, 1));
    box.setBorderWidths(QMargins(1, 1, 1, 1));
    // At 1.25 the 1-unit margin and border are each 1.25 pixels, which would blur the edges if
    // they were not moved to whole pixels.
    const QImage image = paintBox(box, QSize(40, 20), Qt::red, QColor(), 1.25);
    // Along a row and a column every pixel is fully painted or untouched: no smeared edges.
    for (int x = 0; x < image.width(); ++x) {
        // Row 12 and column 25 run through the middle of the 50 x 25 image, so they cross the
        // border sides instead of running along one.
        const int a = image.pixelColor(x, 12).alpha();
        QVERIFY2(a == 0 || a == 255, qPrintable(QString("%1: %2").arg(x).arg(a)));
    }
    for (int y = 0; y < image.height(); ++y) {
        const int a = image.pixelColor(25, y).alpha();
        QVERIFY2(a == 0 || a == 255, qPrintable(QString("%1: %2").arg(y).arg(a)));
    }
    // The margin of 1.25 pixels comes out as one whole pixel, so the border starts at pixel 1 in
    // full colour.
    QCOMPARE(image.pixelColor(1, 10), QColor(Qt::red));
    QCOMPARE(image.pixelColor(0, 10).alpha(), 0);
}

void TestPanelDraw::interpolateColor_data()
{
    QTest::addColumn<QColor>("from");
    QTest::addColumn<QColor>("to");
    QTest::addColumn<double>("t");
    QTest::addColumn<QColor>("expected");
    // Channels are mixed by their squares: the root of (0 + 255 x 255) / 2 is about 180, where a
    // plain average would give 128.
    QTest::newRow("square-root midpoint") << QColor(Qt::black) << QColor(Qt::white) << 0.5 << QColor(180, 180, 180);
    QTest::newRow("t 0") << QColor(Qt::black) << QColor(Qt::white) << 0.0 << QColor(Qt::black);
    QTest::newRow("t below 0") << QColor(Qt::black) << QColor(Qt::white) << -2.0 << QColor(Qt::black);
    // A progress that is not a number counts as 0, so the start colour comes back.
    QTest::newRow("t not a number") << QColor(Qt::black) << QColor(Qt::white) << qQNaN() << QColor(Qt::black);
    QTest::newRow("t above 1") << QColor(Qt::black) << QColor(Qt::white) << 3.0 << QColor(Qt::white);
    // A fully transparent end lends no colour, only its alpha. The result stays pure red instead
    // of darkening towards black, with alpha 200 x 0.5 = 100.
    QTest::newRow("from transparent") << QColor(0, 0, 0, 0) << QColor(255, 0, 0, 200) << 0.5
                                      << QColor(255, 0, 0, 100);
    // The same rule at the other end: green is kept and alpha falls to 200 x 0.75 = 150.
    QTest::newRow("to transparent") << QColor(0, 255, 0, 200) << QColor(0, 0, 0, 0) << 0.25
                                    << QColor(0, 255, 0, 150);
    // With neither end visible there is no colour to prefer, and the target is returned.
    QTest::newRow("both transparent") << QColor(1, 2, 3, 0) << QColor(4, 5, 6, 0) << 0.5 << QColor(4, 5, 6, 0);
    // Alpha is averaged plainly, unlike the colour channels: (255 + 51) / 2 = 153.
    QTest::newRow("alpha linear") << QColor(255, 0, 0, 255) << QColor(255, 0, 0, 51) << 0.5 << QColor(255, 0, 0, 153);
}

void TestPanelDraw::interpolateColor()
{
    QFETCH(QColor, from);
    QFETCH(QColor, to);
    QFETCH(double, t);
    QFETCH(QColor, expected);
    // Without the leading "::" the name would mean this slot, which takes no arguments.
    const QColor c = ::interpolateColor(from, to, t);
    QVERIFY2(qAbs(c.red() - expected.red()) <= 1 && qAbs(c.green() - expected.green()) <= 1
                 && qAbs(c.blue() - expected.blue()) <= 1 && qAbs(c.alpha() - expected.alpha()) <= 1,
             qPrintable(c.name(QColor::HexArgb)));
}

void TestPanelDraw::blendColorOver_data()
{
    QTest::addColumn<QColor>("bottom");
    QTest::addColumn<QColor>("top");
    QTest::addColumn<QColor>("expected");
    // Ordinary blending, without squares: 255 x 128 / 255 = 128 on black.
    QTest::newRow("half white over black") << QColor(Qt::black) << QColor(255, 255, 255, 128) << QColor(128, 128, 128);
    // Nothing shows through from a transparent bottom, so the top keeps both its colour and its
    // alpha.
    QTest::newRow("over transparent") << QColor(0, 0, 0, 0) << QColor(255, 255, 255, 128)
                                      << QColor(255, 255, 255, 128);
    QTest::newRow("transparent top") << QColor(1, 2, 3) << QColor(255, 255, 255, 0) << QColor(1, 2, 3);
    QTest::newRow("opaque top") << QColor(1, 2, 3) << QColor(9, 8, 7) << QColor(9, 8, 7);
}

void TestPanelDraw::blendColorOver()
{
    QFETCH(QColor, bottom);
    QFETCH(QColor, top);
    QFETCH(QColor, expected);
    const QColor c = ::blendColorOver(bottom, top);
    QVERIFY2(qAbs(c.red() - expected.red()) <= 1 && qAbs(c.alpha() - expected.alpha()) <= 1
                 && qAbs(c.blue() - expected.blue()) <= 1,
             qPrintable(c.name(QColor::HexArgb)));
}

void TestPanelDraw::mixStateColor_data()
{
    QTest::addColumn<StateColors>("colors");
    QTest::addColumn<QVector<double>>("progress"); // checked, hovered, pressed, disabled
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QColor>("expected");
    // Holds a normal and a checked colour, so the first two rows show checked progress moving from
    // one to the other.
    const StateColors normalOnly = colorsWith({{0, Qt::red}, {4, Qt::blue}});
    QTest::newRow("all zero") << normalOnly << QVector<double>{0, 0, 0, 0} << false << QColor(Qt::red);
    QTest::newRow("checked") << normalOnly << QVector<double>{1, 0, 0, 0} << true << QColor(Qt::blue);
    // A hover colour is laid over the normal one first, so a half-transparent white lightens black
    // to 128 instead of replacing it.
    QTest::newRow("hover overlay") << colorsWith({{0, Qt::black}, {1, QColor(255, 255, 255, 128)}})
                                   << QVector<double>{0, 1, 0, 0} << false << QColor(128, 128, 128);
    // Half-way progress goes through the square-root mix, giving 180.
    QTest::newRow("half hover") << colorsWith({{0, Qt::black}, {1, QColor(255, 255, 255)}})
                                << QVector<double>{0, 0.5, 0, 0} << false << QColor(180, 180, 180);
    // Pressed has no effect while hover is at 0, so the colour stays black; the next row adds
    // hover and turns white.
    QTest::newRow("pressed without hover") << colorsWith({{0, Qt::black}, {2, QColor(Qt::white)}})
                                           << QVector<double>{0, 0, 1, 0} << false << QColor(Qt::black);
    QTest::newRow("hovered and pressed") << colorsWith({{0, Qt::black}, {1, Qt::red}, {2, Qt::white}})
                                         << QVector<double>{0, 1, 1, 0} << false << QColor(Qt::white);
    QTest::newRow("disabled colour") << colorsWith({{0, Qt::black}, {3, Qt::white}})
                                     << QVector<double>{0, 0, 0, 1} << false << QColor(Qt::white);
    QTest::newRow("checked disabled colour") << colorsWith({{0, Qt::black}, {3, Qt::white}, {4, Qt::black}, {7, Qt::green}})
                                             << QVector<double>{1, 0, 0, 1} << true << QColor(Qt::green);
    // With no disabled colour, the current one fades by the opacity factor: 255 x (1 - 0.4) = 153.
    QTest::newRow("disabled fades") << colorsWith({{0, Qt::red}})
                                    << QVector<double>{0, 0, 0, 1} << false << QColor(255, 0, 0, 153);
    // A disabled colour with zero alpha hides the result at the first bit of progress. At 0.1, a
    // gradual mix would still leave alpha near 230.
    QTest::newRow("disabled transparent vanishes") << colorsWith({{0, Qt::red}, {3, QColor(0, 0, 0, 0)}})
                                                   << QVector<double>{0, 0, 0, 0.1} << false
                                                   << QColor(255, 0, 0, 0);
}

void TestPanelDraw::mixStateColor()
{
    QFETCH(StateColors, colors);
    QFETCH(QVector<double>, progress);
    QFETCH(bool, checked);
    QFETCH(QColor, expected);
    CAnimationWidget animation(0, nullptr);
    // Switched off so that the progress values stay as set by hand.
    animation.setAnimationEnabled(false);
    animation.setDisabledOpacityFactor(0.4);
    animation.setChecked(checked, false);
    // Set after setChecked, so the progress given in the row is the value that counts.
    animation.setCheckedProgress(progress[0]);
    animation.setHoveredProgress(progress[1]);
    animation.setPressedProgress(progress[2]);
    animation.setDisabledProgress(progress[3]);
    const QColor c = ::mixStateColor(colors, &animation);
    QVERIFY2(qAbs(c.red() - expected.red()) <= 1 && qAbs(c.green() - expected.green()) <= 1
                 && qAbs(c.blue() - expected.blue()) <= 1 && qAbs(c.alpha() - expected.alpha()) <= 1,
             qPrintable(c.name(QColor::HexArgb)));
}

void TestPanelDraw::paintAnimatedMixesByAnimator()
{
    CPanelDraw box(nullptr);
    box.setBackgroundColors(colorsWith({{0, Qt::red}, {4, Qt::blue}}));
    CAnimationWidget animation(0, nullptr);
    // Only the progress is set, not the checked flag, and that is enough to select the checked
    // colour.
    animation.setCheckedProgress(1);
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    box.setSize(QSize(10, 10));
    {
        CPainter context(&image);
        // Takes no colours as arguments: the box mixes the ones it stores according to the
        // animation. With zero border widths, the background is all that shows.
        box.paintAnimated(&context, &animation);
    }
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::blue));
}

// Stands in place of a handwritten main() and needs the complete test class, so it follows the
// definitions.
UILIB_THEMED_TEST_MAIN(TestPanelDraw)
#include "tst_cpaneldraw.moc"
