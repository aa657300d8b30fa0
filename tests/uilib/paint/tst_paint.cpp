/*
 * Exercises the pixel-alignment and drawing helpers by painting into small in-memory images and
 * then reading single pixels back or comparing whole images drawn in two ways. Qt Test runs a slot
 * that has a matching _data slot once per table row, and the row's columns are picked up again by
 * name with QFETCH. The slots share no state, since each builds its own images and painters. Many
 * painters sit in an inner block, so that they have ended and released the image before the checks
 * read it. Several tests also check that a helper leaves the painter's render hints as it found
 * them.
 */
#include <QtTest>

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include "uilib/paint/cpainter.h"
#include "uilib/paint/paintprimitives.h"

namespace {

// The size is in logical units and the pixel count is scaled from it: 40 x 40 at ratio 1.25 gives
// 50 x 50 pixels, while a painter on the image still works in 0 to 40. The fill is needed because
// a new QImage holds uninitialised data, and the tests read alpha 0 as "nothing was drawn here".
QImage canvas(int w, int h, double ratio = 1.0)
{
    QImage image(qRound(w * ratio), qRound(h * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// Takes device pixels, not logical units: pixelColor() ignores the device pixel ratio, so a caller
// with a scaled image has to multiply the position itself.
QColor pixel(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

} // namespace

class TestPaint : public QObject
{
    Q_OBJECT

private slots:
    void alignRectToPixels_data();
    void alignRectToPixels();
    void alignMarginsToPixels();

    void deviceContextRect();
    void deviceContextRestoresOnDestruction();
    void styleContextSnapsTranslation();
    void contextWithoutDevice();

    void drawRectKeepsStrokeInside_data();
    void drawRectKeepsStrokeInside();
    void drawRectWithoutPenFills();
    void roundedVariantsAgree();
    void roundedCornersPath();

    void drawArrow_data();
    void drawArrow();
    void drawArrowNothing();
    void drawAlignedLine_data();
    void drawAlignedLine();

    void tintImage_data();
    void tintImage();
    void makeFilledPixmapRoundsUp();
    void renderWidgetToPixmap();
};

void TestPaint::alignRectToPixels_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QRectF>("expected");
    // The edges are snapped, not the size: 0.3 * 1.25 = 0.375 goes to 0 and the right edge 10.3 *
    // 1.25 = 12.875 goes to 13, which is 13 / 1.25 = 10.4 units wide.
    QTest::newRow("1.25 spec") << 1.25 << QRectF(0.3, 0.3, 10, 10) << QRectF(0, 0, 10.4, 10.4);
    // A thin rectangle may collapse: the top 2.1 * 1.25 = 2.625 and the bottom 2.6 * 1.25 = 3.25
    // both land on device pixel 3, so y is 2.4 and the height 0.
    QTest::newRow("1.25 offset") << 1.25 << QRectF(1.0, 2.1, 3.3, 0.5) << QRectF(0.8, 2.4, 3.2, 0.0);
    QTest::newRow("1.5") << 1.5 << QRectF(0.4, 0.2, 5, 5) << QRectF(2.0 / 3, 0, 14.0 / 3, 16.0 / 3);
    QTest::newRow("1.0 unchanged") << 1.0 << QRectF(0.3, 0.3, 10, 10) << QRectF(0.3, 0.3, 10, 10);
    QTest::newRow("2.0 unchanged") << 2.0 << QRectF(0.3, 0.7, 10.1, 10) << QRectF(0.3, 0.7, 10.1, 10);
    // A ratio this close to 2 has to count as whole. If it were snapped, x = 0.3 would become 0.6
    // device pixels, then 1, and come back as 0.5.
    QTest::newRow("nearly whole") << 2.0 + 1e-13 << QRectF(0.3, 0.7, 1, 1) << QRectF(0.3, 0.7, 1, 1);
}

void TestPaint::alignRectToPixels()
{
    QFETCH(double, ratio);
    QFETCH(QRectF, rect);
    QFETCH(QRectF, expected);
    // The leading :: is required, because the slot of the same name hides the free function inside
    // this class. The other tests named after their helper need it too.
    const QRectF r = ::alignRectToPixels(ratio, rect);
    // Uses an absolute tolerance because Qt's fuzzy comparison is relative to the values, and so
    // would reject a tiny rounding error where the expected value is 0.
    QVERIFY2(qAbs(r.x() - expected.x()) < 1e-9 && qAbs(r.y() - expected.y()) < 1e-9
                 && qAbs(r.width() - expected.width()) < 1e-9 && qAbs(r.height() - expected.height()) < 1e-9,
             qPrintable(QString("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
}

void TestPaint::alignMarginsToPixels()
{
    // Each margin is rounded to device pixels by itself: 0.5 * 1.25 = 0.625 goes to 1, or 0.8
    // units, while 0.3 * 1.25 = 0.375 goes to 0 and the margin disappears.
    const QMarginsF m = ::alignMarginsToPixels(1.25, QMarginsF(1, 0.5, 0.3, 2.2));
    QCOMPARE(m.left(), 0.8);
    QCOMPARE(m.top(), 0.8);
    QCOMPARE(m.right(), 0.0);
    QCOMPARE(m.bottom(), 2.4);
    QCOMPARE(::alignMarginsToPixels(2.0, QMarginsF(0.3, 0, 0, 0)), QMarginsF(0.3, 0, 0, 0));
}

void TestPaint::deviceContextRect()
{
    // The image is declared before the context, so it is destroyed after it; a paint device has to
    // outlive the painter that is active on it.
    QImage image = canvas(100, 40);
    CPainter context(&image);
    QVERIFY(context.painter()->isActive());
    QCOMPARE(context.devicePixelRatio(), 1.0);
    QCOMPARE(context.rect(), QRectF(0, 0, 100, 40));
    QCOMPARE(context.alignRect(QRectF(0.3, 0, 1, 1)), QRectF(0.3, 0, 1, 1));

    QImage scaled = canvas(40, 40, 1.25);
    CPainter scaledContext(&scaled);
    QCOMPARE(scaledContext.devicePixelRatio(), 1.25);
    QCOMPARE(scaledContext.alignRect(QRectF(0.3, 0.3, 10, 10)), QRectF(0, 0, 10.4, 10.4));
}

void TestPaint::deviceContextRestoresOnDestruction()
{
    // The inner block matters: a device accepts one active painter at a time, so the second
    // painter below can only begin if the context's destructor has ended the first.
    QImage image = canvas(10, 10);
    {
        CPainter context(&image);
        context.painter()->fillRect(QRect(0, 0, 10, 10), Qt::red);
    }
    // The painter ended: the image can be painted again.
    QPainter again(&image);
    QVERIFY(again.isActive());
    QCOMPARE(pixel(image, 5, 5), QColor(Qt::red));
}

void TestPaint::styleContextSnapsTranslation()
{
    QImage image = canvas(40, 40, 1.25);
    QPainter painter(&image);
    painter.translate(0.5, 0.5); // device offset 0.625
    painter.setPen(Qt::green);
    QStyleOption option;
    option.rect = QRect(0, 0, 10, 10);
    {
        // This form works on the caller's painter instead of creating one. It moves the
        // translation to a whole device pixel, 0.625 to 1, and on destruction puts back both the
        // translation and the pen changed inside the block.
        CPainter context(&painter, &option);
        QCOMPARE(context.painter(), &painter);
        QCOMPARE(context.devicePixelRatio(), 1.25);
        QCOMPARE(painter.deviceTransform().dx(), 1.0);
        QCOMPARE(painter.deviceTransform().dy(), 1.0);
        // Both edges move to the device pixel nearest to where they were: 1 and 13.
        const QRectF r = context.rect();
        QCOMPARE(r.x(), 0.0);
        QCOMPARE(r.y(), 0.0);
        // The option's right edge was at 0.625 + 10 * 1.25 = 13.125 device pixels and snaps to 13.
        // From 1 to 13 is 12 pixels, and 12 / 1.25 = 9.6 units.
        QVERIFY(qAbs(r.width() - 9.6) < 1e-9);
        QVERIFY(qAbs(r.height() - 9.6) < 1e-9);
        painter.setPen(Qt::red);
    }
    QCOMPARE(painter.deviceTransform().dx(), 0.625);
    QCOMPARE(painter.pen().color(), QColor(Qt::green));

    // At a whole ratio nothing is snapped: the offset stays at 0.3 * 2 = 0.6 device pixels and the
    // option's rectangle comes back unchanged.
    QImage whole = canvas(40, 40, 2.0);
    QPainter wholePainter(&whole);
    wholePainter.translate(0.3, 0.3);
    CPainter wholeContext(&wholePainter, &option);
    QCOMPARE(wholePainter.deviceTransform().dx(), 0.6);
    QCOMPARE(wholeContext.rect(), QRectF(0, 0, 10, 10));
}

void TestPaint::contextWithoutDevice()
{
    // A painter that was never begun has no device to ask, so the context falls back to a null
    // rectangle and ratio 1.0, even though the option holds a valid rectangle.
    QPainter inactive;
    QStyleOption option;
    option.rect = QRect(0, 0, 10, 10);
    CPainter context(&inactive, &option);
    QVERIFY(context.rect().isNull());
    QCOMPARE(context.devicePixelRatio(), 1.0);
}

void TestPaint::drawRectKeepsStrokeInside_data()
{
    QTest::addColumn<bool>("fillInside");
    QTest::addColumn<double>("ratio");
    QTest::newRow("fill under border") << false << 1.0;
    QTest::newRow("fill inside border") << true << 1.0;
    QTest::newRow("fill under border, 2x") << false << 2.0;
    QTest::newRow("fill inside border, 2x") << true << 2.0;
}

void TestPaint::drawRectKeepsStrokeInside()
{
    QFETCH(bool, fillInside);
    QFETCH(double, ratio);
    // The rectangle (1, 1, 20, 10) in a 22 x 12 image: a one-unit frame stays empty.
    QImage image = canvas(22, 12, ratio);
    {
        QPainter p(&image);
        // The half-transparent red pen over an opaque blue brush makes the two fill modes
        // distinguishable: blue shows up in the stroke only if the fill runs beneath it.
        p.setPen(QPen(QColor(255, 0, 0, 128), 2));
        p.setBrush(QColor(0, 0, 255));
        drawRect(&p, QRectF(1, 1, 20, 10), fillInside);
    }
    // Converts logical positions to device pixels. The half units reach the outer part of an edge
    // at 2x: at(2.5, 6) reads column 5, the last stroke column, while at 1x it reads column 2.
    const auto at = [&](double x, double y) { return pixel(image, int(x * ratio), int(y * ratio)); };
    QCOMPARE(at(0, 0).alpha(), 0);
    QCOMPARE(at(21.5, 6).alpha(), 0);
    // The 2-unit stroke covers (1..3) on each side; inside it the brush.
    const QColor stroke = at(1, 6);
    QCOMPARE(at(2.5, 6), stroke);
    QCOMPARE(at(20.5, 6), stroke);
    QCOMPARE(at(10, 1), stroke);
    QCOMPARE(at(10, 10.5), stroke);
    QCOMPARE(at(3, 6), QColor(0, 0, 255));
    QCOMPARE(at(10, 3), QColor(0, 0, 255));
    if (fillInside) {
        QCOMPARE(stroke.alpha(), 128); // nothing under the translucent stroke
        QCOMPARE(stroke.blue(), 0);
    } else {
        QCOMPARE(stroke.alpha(), 255);
        QVERIFY(stroke.blue() > 100 && stroke.red() > 100);
    }

    // Empty and null rectangles must draw nothing at all. The painter still has its default black
    // pen, so a stroke drawn around a zero-width rectangle would show up.
    QImage empty = canvas(10, 10);
    QPainter p(&empty);
    p.setBrush(Qt::red);
    drawRect(&p, QRectF(0, 0, 0, 5), false);
    drawRect(&p, QRectF(), false);
    p.end();
    QCOMPARE(pixel(empty, 0, 0).alpha(), 0);
}

void TestPaint::drawRectWithoutPenFills()
{
    QImage image = canvas(10, 10);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::red);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Without a pen there is no stroke to make room for, so even with the fill kept inside the
    // border it covers the full rectangle, pixels 2 to 5; (6, 6) is the first pixel outside.
    drawRect(&p, QRectF(2, 2, 4, 4), true);
    QVERIFY(!p.testRenderHint(QPainter::Antialiasing)); // state left as found
    p.end();
    QCOMPARE(pixel(image, 2, 2), QColor(Qt::red));
    QCOMPARE(pixel(image, 6, 6).alpha(), 0);
}

void TestPaint::roundedVariantsAgree()
{
    // Each variant is drawn on a fresh canvas with the same translucent pen and brush, so any
    // difference in geometry or in how fill and stroke overlap changes the image.
    const auto paint = [](const std::function<void(QPainter *)> &draw, double ratio) {
        QImage image = canvas(30, 20, ratio);
        QPainter p(&image);
        p.setPen(QPen(QColor(255, 0, 0, 160), 2));
        p.setBrush(QColor(0, 0, 255, 200));
        draw(&p);
        return image;
    };
    const QRectF r(2, 2, 24, 14);
    for (double ratio : {1.0, 1.5}) {
        // With radius 0 the result has to equal drawRect() filling under the border, although true
        // is passed for the fill inside it. The corner variant with all radii 0 below keeps to the
        // same rule.
        QCOMPARE(paint([&](QPainter *p) { drawRoundedRect(p, r, 0, true); }, ratio),
                 paint([&](QPainter *p) { drawRect(p, r, false); }, ratio));
        QCOMPARE(paint([&](QPainter *p) { drawRoundedRectCorners(p, r, CornerRadii(4), true); }, ratio),
                 paint([&](QPainter *p) { drawRoundedRect(p, r, 4, true); }, ratio));
        QCOMPARE(paint([&](QPainter *p) { drawRoundedRectCorners(p, r, CornerRadii(0), true); }, ratio),
                 paint([&](QPainter *p) { drawRect(p, r, false); }, ratio));
    }
    // With fill inside the border the fill does not reach under a translucent stroke.
    const QImage inside = paint([&](QPainter *p) { drawRoundedRect(p, r, 5, true); }, 1.0);
    const QImage under = paint([&](QPainter *p) { drawRoundedRect(p, r, 5, false); }, 1.0);
    // The rectangle starts at y = 2 and the stroke is 2 units wide, so (14, 2) lies in the top
    // stroke, away from the corners; (14, 9) lies in the plain fill.
    QCOMPARE(pixel(inside, 14, 2).blue(), 0);
    QVERIFY(pixel(under, 14, 2).blue() > 0);
    QCOMPARE(pixel(inside, 14, 9), QColor(0, 0, 255, 200));
    QCOMPARE(pixel(inside, 0, 0).alpha(), 0);
}

void TestPaint::roundedCornersPath()
{
    QImage image = canvas(20, 20);
    {
        QPainter p(&image);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::red);
        // The first and third radii belong to the top-left and bottom-right corners. With radius
        // 8, pixel (0, 0) lies about 10 units from the arc's centre at (8, 8) and so stays empty.
        drawRoundedRectCorners(&p, QRectF(0, 0, 20, 20), CornerRadii(8, 0, 8, 0), false);
        QVERIFY(!p.testRenderHint(QPainter::Antialiasing));
    }
    QCOMPARE(pixel(image, 0, 0).alpha(), 0);   // rounded top-left
    QCOMPARE(pixel(image, 19, 19).alpha(), 0); // rounded bottom-right
    QCOMPARE(pixel(image, 19, 0), QColor(Qt::red));
    QCOMPARE(pixel(image, 0, 19), QColor(Qt::red));

    // Default radii give a plain rectangle, whose path ends at its top-left corner.
    const QPainterPath path = roundedRectPath(QRectF(0, 0, 10, 10), CornerRadii());
    QCOMPARE(path.boundingRect(), QRectF(0, 0, 10, 10));
    QCOMPARE(path.currentPosition(), QPointF(0, 0));
}

void TestPaint::drawArrow_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QPoint>("tip");
    QTest::addColumn<QPoint>("base");
    // An 8 x 8 box centred in (0, 0, 20, 20): (6, 6) to (14, 14).
    QTest::newRow("down") << int(Qt::DownArrow) << QPoint(10, 13) << QPoint(10, 6);
    QTest::newRow("up") << int(Qt::UpArrow) << QPoint(10, 6) << QPoint(10, 13);
    QTest::newRow("left") << int(Qt::LeftArrow) << QPoint(6, 10) << QPoint(13, 10);
    QTest::newRow("right") << int(Qt::RightArrow) << QPoint(13, 10) << QPoint(6, 10);
}

void TestPaint::drawArrow()
{
    QFETCH(int, direction);
    QFETCH(QPoint, tip);
    QFETCH(QPoint, base);
    QImage image = canvas(20, 20);
    {
        QPainter p(&image);
        ::drawArrow(&p, QRectF(0, 0, 20, 20), Qt::black, ArrowParams(QSize(8, 8), QMargins(), Qt::ArrowType(direction)));
        QVERIFY(!p.testRenderHint(QPainter::Antialiasing));
    }
    // A filled triangle: the base line is full, the tip is a point.
    QCOMPARE(image.pixelColor(base).alpha(), 255);
    // Steps sideways, at right angles to the arrow's axis. For the down arrow this compares (12,
    // 6), inside the wide base, with (12, 13), beside the point; a plain bar would fail the second
    // check.
    const QPoint across = (tip.x() == base.x()) ? QPoint(2, 0) : QPoint(0, 2);
    QVERIFY(image.pixelColor(base + across).alpha() > 200);
    QVERIFY(image.pixelColor(tip + across).alpha() < 30);
    QCOMPARE(image.pixelColor(2, 2).alpha(), 0);
}

void TestPaint::drawArrowNothing()
{
    // Neither Qt::NoArrow nor a value past the end of the enum (RightArrow is 4) may draw
    // anything, so the image must stay equal to an untouched canvas.
    QImage image = canvas(20, 20);
    QPainter p(&image);
    ::drawArrow(&p, QRectF(0, 0, 20, 20), Qt::black, ArrowParams(QSize(8, 5), QMargins(), Qt::NoArrow));
    ::drawArrow(&p, QRectF(0, 0, 20, 20), Qt::black, ArrowParams(QSize(8, 5), QMargins(), Qt::ArrowType(5)));
    p.end();
    QImage empty = canvas(20, 20);
    QCOMPARE(image, empty);

    // A chevron with a line width leaves the inside of the triangle empty; margins move the box.
    QImage chevron = canvas(20, 20);
    // The bottom margin of 4 leaves an area of 20 x 16 with its centre at (10, 8), and the 12 x 8
    // box is centred there instead of at (10, 10).
    QPainter q(&chevron);
    ::drawArrow(&q, QRectF(0, 0, 20, 20), Qt::black, ArrowParams(QSize(12, 8), QMargins(0, 0, 0, 4), Qt::DownArrow, 1));
    q.end();
    // Box (4, 4) to (16, 12); the V joins at (10, 11.5).
    QCOMPARE(chevron.pixelColor(10, 5).alpha(), 0);
    QVERIFY(chevron.pixelColor(10, 11).alpha() > 100);
    QCOMPARE(chevron.pixelColor(10, 15).alpha(), 0);
}

void TestPaint::drawAlignedLine_data()
{
    QTest::addColumn<double>("ratio");
    // The offset is in logical units and is added to x and y of both ends. At ratio 2.0 the start
    // (2, 5) becomes (2.5, 5.5), which is device position (5, 11).
    QTest::addColumn<double>("offset");
    QTest::newRow("1.0") << 1.0 << 0.0;
    QTest::newRow("1.25") << 1.25 << 0.0;
    QTest::newRow("1.5") << 1.5 << 0.5;
    QTest::newRow("2.0") << 2.0 << 0.5;
    QTest::newRow("3.0") << 3.0 << 0.0;
}

void TestPaint::drawAlignedLine()
{
    QFETCH(double, ratio);
    QFETCH(double, offset);
    QImage aligned = canvas(20, 10, ratio);
    QImage expected = canvas(20, 10, ratio);
    {
        // The helper has to turn antialiasing on for its own drawing and off again afterwards: the
        // expected line is drawn antialiased, yet the hint is unset when the call returns.
        QPainter p(&aligned);
        p.setPen(QPen(Qt::black, 1));
        ::drawAlignedLine(&p, QPointF(2, 5), QPointF(18, 5));
        QVERIFY(!p.testRenderHint(QPainter::Antialiasing));
        QPainter q(&expected);
        q.setPen(QPen(Qt::black, 1));
        q.setRenderHint(QPainter::Antialiasing);
        q.drawLine(QPointF(2 + offset, 5 + offset), QPointF(18 + offset, 5 + offset));
    }
    QCOMPARE(aligned, expected);
}

void TestPaint::tintImage_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QRgb>("source");
    QTest::addColumn<QColor>("tint");
    QTest::addColumn<QRgb>("expected");
    // The tint's own alpha of 128 is ignored; only its colour is used, and the opacity comes from
    // the source pixel.
    QTest::newRow("opaque white, half red") << int(QImage::Format_ARGB32_Premultiplied) << qRgba(255, 255, 255, 255)
                                            << QColor(255, 0, 0, 128) << qRgba(255, 0, 0, 255);
    QTest::newRow("premultiplied alpha 128") << int(QImage::Format_ARGB32_Premultiplied) << qRgba(128, 128, 128, 128)
                                             << QColor(255, 0, 0) << qRgba(128, 0, 0, 128);
    // Premultiplied pixels need the tint scaled by their alpha and rounded to nearest: 101 * 100 /
    // 255 = 39.6 gives 40, and 3 * 100 / 255 = 1.2 gives 1.
    QTest::newRow("premultiplied rounding") << int(QImage::Format_ARGB32_Premultiplied) << qRgba(10, 10, 10, 100)
                                            << QColor(101, 255, 3) << qRgba(40, 100, 1, 100);
    QTest::newRow("premultiplied alpha 0") << int(QImage::Format_ARGB32_Premultiplied) << qRgba(0, 0, 0, 0)
                                           << QColor(255, 255, 255) << qRgba(0, 0, 0, 0);
    QTest::newRow("straight alpha keeps rgb") << int(QImage::Format_ARGB32) << qRgba(1, 2, 3, 77)
                                              << QColor(10, 20, 30, 5) << qRgba(10, 20, 30, 77);
    // RGB32 has no alpha channel, so the image itself is converted and the pixel ends up opaque.
    QTest::newRow("rgb32 converted") << int(QImage::Format_RGB32) << qRgb(1, 2, 3) << QColor(10, 20, 30)
                                     << qRgba(10, 20, 30, 255);
}

void TestPaint::tintImage()
{
    QFETCH(int, format);
    QFETCH(QRgb, source);
    QFETCH(QColor, tint);
    QFETCH(QRgb, expected);
    // Two pixels wide, and the second one is checked, so a loop that stops after the first pixel
    // fails. Writing through QRgb pointers requires a 32-bit format in each row of the table.
    QImage image(2, 1, QImage::Format(format));
    reinterpret_cast<QRgb *>(image.scanLine(0))[0] = source;
    reinterpret_cast<QRgb *>(image.scanLine(0))[1] = source;
    ::tintImage(image, tint);
    QVERIFY(image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(reinterpret_cast<const QRgb *>(image.constScanLine(0))[1], expected);
}

void TestPaint::makeFilledPixmapRoundsUp()
{
    // Sizes are rounded up: 9 * 1.25 = 11.25 becomes 12, where rounding to nearest would give 11.
    // The last pixel is read to show that the fill reaches the added row and column.
    const QPixmap pm = makeFilledPixmap(QSize(10, 9), 1.25, Qt::red);
    QCOMPARE(pm.size(), QSize(13, 12));
    QCOMPARE(pm.devicePixelRatio(), 1.25);
    QCOMPARE(pixel(pm.toImage(), 12, 11), QColor(Qt::red));
}

void TestPaint::renderWidgetToPixmap()
{
    QCOMPARE(::renderWidgetToPixmap(nullptr, 0, 0, QRect()).isNull(), true);

    // Red on the left, blue on the right from x = 10. Both widgets fill their own background,
    // because the render flags used below leave out DrawWindowBackground.
    QWidget widget;
    widget.resize(20, 10);
    widget.setAutoFillBackground(true);
    QPalette pal = widget.palette();
    pal.setColor(QPalette::Window, Qt::red);
    widget.setPalette(pal);
    QWidget half(&widget);
    half.setGeometry(10, 0, 10, 10);
    half.setAutoFillBackground(true);
    pal.setColor(QPalette::Window, Qt::blue);
    half.setPalette(pal);

    const QPixmap plain = ::renderWidgetToPixmap(&widget, 0, int(QWidget::DrawChildren), QRect());
    QCOMPARE(plain.size(), QSize(20, 10));
    QCOMPARE(pixel(plain.toImage(), 0, 0), QColor(Qt::red));
    QCOMPARE(pixel(plain.toImage(), 19, 9), QColor(Qt::blue));

    // The area is given in widget coordinates and moves to the pixmap's origin: its x = 9 is x =
    // 14 in the widget, past the seam and so blue.
    const QPixmap area = ::renderWidgetToPixmap(&widget, 0, int(QWidget::DrawChildren), QRect(5, 0, 10, 5));
    QCOMPARE(area.size(), QSize(10, 5));
    QCOMPARE(pixel(area.toImage(), 0, 0), QColor(Qt::red));
    QCOMPARE(pixel(area.toImage(), 9, 0), QColor(Qt::blue));

    // Blurring keeps the size and mixes colours across the seam, so the first blue column has to
    // contain some red.
    const QPixmap blurred = ::renderWidgetToPixmap(&widget, 4, int(QWidget::DrawChildren), QRect());
    QCOMPARE(blurred.size(), QSize(20, 10));
    const QColor seam = pixel(blurred.toImage(), 10, 5);
    QVERIFY(seam.red() > 0 && seam.blue() > 0);
}

// Creates the application object before the tests run; QWidget and QPixmap cannot be used without
// one.
QTEST_MAIN(TestPaint)
#include "tst_paint.moc"
