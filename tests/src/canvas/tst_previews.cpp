/*
 * Checks the previews for resizing and straightening a picture by painting them and comparing
 * pixels with colours worked out separately. Apart from the pure size calculation, each test
 * builds its own document fixture, fetches the control from its scene, sets a rectangle or an
 * angle, and then paints the control onto transparency or asks for the straightened picture.
 * Synthetic pictures make a wrong shift, turn or scale show as a wrong colour. The last test goes
 * through the real view instead, grabbing it before and after each preview is shown.
 */
#include "app/application.h"
#include "canvas/controls/dimcolor.h"
#include "canvas/controls/resizepreview.h"
#include "canvas/controls/rotatepreview.h"
#include "canvas/renderengine.h"
#include "document/graphicsobject.h"
#include "document/graphicsrootitem.h"

#include "../document/documentfixture.h"

#include <QPainter>
#include <QtMath>
#include <QtTest>

#include <cmath>

namespace {

// A picture whose every pixel differs from its neighbours, so that any shift shows.
QImage pattern(const QSize &size)
{
    // The masks wrap the values: red is 252 at x = 36 and 3 at x = 37. As 7 and 13 are odd, red
    // repeats only after 256 columns and green only after 256 rows.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) & 255, (y * 13) & 255, ((x + y) * 3) & 255));
    return image;
}

// The cells' green starts at 20, so a search for this magenta with a tolerance of 8 can't match a
// cell.
const QColor cornerMark(255, 0, 255);
const QColor centreMark(255, 255, 255);

// Flat cells of distinct colours, a white mark at the centre and a magenta one
// in each corner: where a pixel comes from shows in its colour.
QImage marked(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const int cells = 6;
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            // Each width is the difference of two rounded edges, so the cells meet without gaps
            // when the size doesn't divide by six. At 200 wide the edges are 0, 33, 66, 100, and
            // the third cell is 34 wide.
            const QRect cell(column * size.width() / cells, row * size.height() / cells,
                             (column + 1) * size.width() / cells - column * size.width() / cells,
                             (row + 1) * size.height() / cells - row * size.height() / cells);
            // Over the six rows and columns red and green run from 20 to 220 and blue from 200
            // down to 50, all within a channel's range.
            painter.fillRect(cell, QColor(20 + column * 40, 20 + row * 40, 200 - (row + column) * 15));
        }
    }
    const QSize mark(8, 8);
    for (const QPoint &corner : {QPoint(0, 0), QPoint(size.width() - 8, 0), QPoint(0, size.height() - 8),
                                 QPoint(size.width() - 8, size.height() - 8)})
        painter.fillRect(QRect(corner, mark), cornerMark);
    painter.fillRect(QRect(QPoint(size.width() / 2 - 6, size.height() / 2 - 6), QSize(12, 12)), centreMark);
    return image;
}

// The colour around a point when the picture is flat there, else invalid.
QColor flatColourAt(const QImage &image, const QPointF &at)
{
    // Rounding down keeps points just outside the picture outside: -0.5 becomes -1, where a plain
    // cast would give 0.
    const QPoint centre(qFloor(at.x()), qFloor(at.y()));
    // Two pixels on each side leave room for smoothing: a resampled pixel blends only equal
    // colours there. On a picture 200 wide, x has to be from 2 to 197, or the colour is invalid
    // and the caller skips the point.
    const QRect around(centre - QPoint(2, 2), QSize(5, 5));
    if (!image.rect().contains(around))
        return QColor();
    const QRgb first = image.pixel(centre);
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            if (image.pixel(x, y) != first)
                return QColor();
    return QColor::fromRgba(first);
}

// The tolerance is inclusive and holds for each channel by itself, alpha too.
bool near(const QColor &a, const QColor &b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

// What a control paints over the scene area, on transparency.
QImage paintControl(AbstractControl *control, const QRect &area)
{
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Moves the area's top left corner to the image's origin: with an area starting at (-50, -50),
    // scene point (0, 0) lands on pixel (50, 50).
    painter.translate(-area.topLeft());
    // The style option and widget are null, so a control painted this way has to do without them.
    control->paint(&painter, nullptr, nullptr);
    return image;
}

// The turns both straighten tables try, on wide and tall pictures.
void addStraightenRows()
{
    // Columns and rows go to the table of the test being set up, so this has to be called from a
    // _data function; the caller may add rows of its own afterwards.
    QTest::addColumn<double>("angle");
    QTest::addColumn<QSize>("size");
    QTest::newRow("7.5, wide") << 7.5 << QSize(240, 120);
    QTest::newRow("-20, wide") << -20.0 << QSize(240, 120);
    QTest::newRow("33, tall") << 33.0 << QSize(90, 160);
    QTest::newRow("90, wide") << 90.0 << QSize(200, 100);
}

// The fixture's straighten preview over the picture, turned by the angle.
RotatePreview *straighten(DocumentFixture &f, const QImage &picture, double angle)
{
    // The picture goes in before the angle. straightenFollowsTheRootPicture covers the opposite
    // order, with the picture replaced under a control already set. The control comes from the
    // fixture's scene, so use the pointer only while the fixture lives.
    f.document.setRootImage(picture, false);
    auto *control = qobject_cast<RotatePreview *>(f.scene()->control(AbstractControl::RotatePreviewId));
    control->setAngle(angle);
    return control;
}

} // namespace

class TestPreviews : public QObject
{
    Q_OBJECT
private slots:
    void resizePreviewDims_data();
    void resizePreviewDims();
    void rotatedBounds_data();
    void rotatedBounds();
    void straightenByZeroIsACopy();
    void straightenByQuarterFillsThePicture();
    void straightenTurnsAndCutsTheCorners_data();
    void straightenTurnsAndCutsTheCorners();
    void straightenEqualsThePreview_data();
    void straightenEqualsThePreview();
    void straightenFollowsTheRootPicture();
    void showsOnTheCanvas();
};

void TestPreviews::resizePreviewDims_data()
{
    QTest::addColumn<QRect>("preview");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("dimmed");

    // Together the rows say that the dim lies where just one of picture and preview reaches. (20,
    // 50) is in the picture but left of a preview starting at x = 50; (-10, 50) is in a preview
    // starting at x = -20 but outside the picture.
    const QRect whole(0, 0, 200, 100);
    QTest::newRow("equal: inside") << whole << QPoint(100, 50) << false;
    QTest::newRow("equal: corner") << whole << QPoint(1, 1) << false;
    QTest::newRow("smaller: kept part") << QRect(50, 20, 100, 60) << QPoint(100, 50) << false;
    QTest::newRow("smaller: border") << QRect(50, 20, 100, 60) << QPoint(20, 50) << true;
    QTest::newRow("larger: picture") << QRect(-20, -20, 240, 140) << QPoint(100, 50) << false;
    QTest::newRow("larger: band outside") << QRect(-20, -20, 240, 140) << QPoint(-10, 50) << true;
}

void TestPreviews::resizePreviewDims()
{
    QFETCH(QRect, preview);
    QFETCH(QPoint, point);
    QFETCH(bool, dimmed);

    DocumentFixture f(QSize(200, 100));
    auto *control = qobject_cast<ResizePreview *>(f.scene()->control(AbstractControl::ResizePreviewId));
    QVERIFY(control);
    // Before a rectangle is set, the preview equals the picture.
    QCOMPARE(control->previewRect(), QRectF(0, 0, 200, 100));
    control->setRect(preview);
    QCOMPARE(control->previewRect(), QRectF(preview));
    // The scene repaints by the bounding rectangle, so a preview reaching past it would be cut off
    // or leave traces.
    QVERIFY(control->boundingRect().contains(QRectF(preview)));

    // Wide enough for the largest preview, which starts at -20 and spans 240 by 140. Point (-10,
    // 50) is read at pixel (40, 100).
    const QRect area(-50, -50, 300, 200);
    const QImage painted = paintControl(control, area);
    QCOMPARE(qAlpha(painted.pixel(point - area.topLeft())) > 0, dimmed);
}

void TestPreviews::rotatedBounds_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QSizeF>("bounds");
    // Width is 100 cos 30 + 50 sin 30 = 86.6025 + 25, height 100 sin 30 + 50 cos 30 = 50 +
    // 43.3013. The turns by -30 and 150 have the same absolute sine and cosine, so they expect the
    // same size.
    QTest::newRow("30") << 30.0 << QSizeF(111.6025, 93.3013);
    QTest::newRow("-30") << -30.0 << QSizeF(111.6025, 93.3013);
    QTest::newRow("150") << 150.0 << QSizeF(111.6025, 93.3013);
    QTest::newRow("0") << 0.0 << QSizeF(100, 50);
    QTest::newRow("90") << 90.0 << QSizeF(50, 100);
}

void TestPreviews::rotatedBounds()
{
    QFETCH(double, angle);
    QFETCH(QSizeF, bounds);
    const QSizeF size = RotatePreview::rotatedBounds(QSizeF(100, 50), angle);
    // Compared as whole ten-thousandths, since the expected values carry only four decimals and a
    // direct floating-point comparison would be too strict.
    QCOMPARE(qRound(size.width() * 1e4), qRound(bounds.width() * 1e4));
    QCOMPARE(qRound(size.height() * 1e4), qRound(bounds.height() * 1e4));
}

void TestPreviews::straightenByZeroIsACopy()
{
    DocumentFixture f(QSize(200, 100));
    RotatePreview *control = straighten(f, pattern(QSize(200, 100)), 0);
    // Exact equality: even a resampling that moves nothing but softens the pixels would fail.
    QCOMPARE(control->applyToImage(), pattern(QSize(200, 100)));
}

void TestPreviews::straightenByQuarterFillsThePicture()
{
    DocumentFixture f(QSize(200, 100));
    RotatePreview *control = straighten(f, pattern(QSize(200, 100)), 90);
    const QImage straightened = control->applyToImage();
    QCOMPARE(straightened.size(), QSize(200, 100));
    // A quarter turn makes the picture 100 by 200, which has to grow twofold to cover a frame 200
    // wide. Any pixel not fully opaque means it grew too little.
    for (int y = 0; y < straightened.height(); ++y)
        for (int x = 0; x < straightened.width(); ++x)
            QCOMPARE(qAlpha(straightened.pixel(x, y)), 255);
}

void TestPreviews::straightenTurnsAndCutsTheCorners_data()
{
    addStraightenRows();
    // A half turn needs no growth, so this row alone expects the corner marks to survive.
    QTest::newRow("180, wide: nothing cut") << 180.0 << QSize(200, 100);
}

// The picture turns about its centre and grows just enough to fill its frame:
// the centre stays and the corners go, as far as the angle takes them.
void TestPreviews::straightenTurnsAndCutsTheCorners()
{
    QFETCH(double, angle);
    QFETCH(QSize, size);
    const QImage original = marked(size);
    DocumentFixture f(size);
    RotatePreview *control = straighten(f, original, angle);
    const QImage straightened = control->applyToImage();
    QCOMPARE(straightened.size(), size);

    // The least growth that lets the turned picture cover the upright frame.
    const double w = size.width(), h = size.height();
    // Absolute values let one formula serve turns in either direction and beyond 90 degrees.
    const double c = qAbs(std::cos(qDegreesToRadians(angle))), s = qAbs(std::sin(qDegreesToRadians(angle)));
    // Seen along the turned picture's own axes, the frame spans w * c + h * s by w * s + h * c.
    // Dividing by w and h gives the growth each side needs, and the larger one wins. For 90
    // degrees at 200 by 100 they are 0.5 and 2, so the scale is 2; for 7.5 degrees at 240 by 120
    // the second gives about 1.25.
    const double scale = qMax(c + s * h / w, c + s * w / h);
    const QPointF middle(w / 2, h / 2);
    // Where a pixel of the result comes from in the original: turned back, shrunk.
    const auto source = [&](const QPoint &pixel) {
        // Half a pixel is added to work from the pixel's centre; without it each source point
        // would be off by a fraction.
        const QPointF v = (QPointF(pixel) + QPointF(0.5, 0.5) - middle) / scale;
        const double t = qDegreesToRadians(angle);
        // The inverse rotation about the middle. For 90 degrees at 200 by 100, pixel (199, 50)
        // gives v = (49.75, 0.25) and comes from (100.25, 0.25): the right edge shows what was the
        // top edge.
        return middle + QPointF(v.x() * std::cos(t) + v.y() * std::sin(t), -v.x() * std::sin(t) + v.y() * std::cos(t));
    };

    // The mark reaches six pixels around the centre, so smoothing at its rim can't touch this
    // pixel and the colour must match exactly.
    QCOMPARE(straightened.pixelColor(size.width() / 2, size.height() / 2), centreMark);
    int compared = 0;
    for (int y = 2; y < size.height() - 2; ++y) {
        for (int x = 2; x < size.width() - 2; ++x) {
            const QColor colour = straightened.pixelColor(x, y);
            // Opacity is checked before the skip below, so it holds also where the colour can't be
            // compared.
            QVERIFY2(colour.alpha() == 255, qPrintable(QStringLiteral("see-through at %1,%2").arg(x).arg(y)));
            const QColor expected = flatColourAt(original, source(QPoint(x, y)));
            // The source lies near a cell border, a mark's rim or the picture's edge, where the
            // blended colour depends on the smoothing.
            if (!expected.isValid())
                continue;
            ++compared;
            QVERIFY2(near(colour, expected, 3), qPrintable(QStringLiteral("at %1,%2: %3 for %4")
                                                               .arg(x).arg(y).arg(colour.name(), expected.name())));
        }
    }
    // Keeps the test from passing on skipped points alone: at 240 by 120 more than 14400 pixels
    // have to be compared.
    QVERIFY(compared > size.width() * size.height() / 2);

    // The corner marks are cut away unless the turn is a half one.
    bool marks = false;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            marks = marks || near(straightened.pixelColor(x, y), cornerMark, 8);
    // The remainder is 0 for 180 and nonzero for the shared rows, such as -20 or 90.
    QCOMPARE(marks, std::fmod(angle, 180) == 0);
}

void TestPreviews::straightenEqualsThePreview_data()
{
    addStraightenRows();
}

void TestPreviews::straightenEqualsThePreview()
{
    QFETCH(double, angle);
    QFETCH(QSize, size);
    DocumentFixture f(size);
    RotatePreview *control = straighten(f, pattern(size), angle);

    const QImage straightened = control->applyToImage();
    QCOMPARE(straightened.size(), size);
    // Inside the picture's frame the preview shows the turned picture alone.
    QCOMPARE(straightened, paintControl(control, QRect(QPoint(0, 0), size)));
}

void TestPreviews::straightenFollowsTheRootPicture()
{
    DocumentFixture f(QSize(200, 100));
    auto *control = qobject_cast<RotatePreview *>(f.scene()->control(AbstractControl::RotatePreviewId));
    // The angle is set while the fixture's first picture is still in place; the control has to
    // take up the next one, of another size, without a new call.
    control->setAngle(0);
    const QRectF before = control->boundingRect();
    f.document.setRootImage(pattern(QSize(300, 120)), false);
    QCOMPARE(control->applyToImage(), pattern(QSize(300, 120)));
    QVERIFY(control->boundingRect() != before);
    control->setAngle(10);
    // Straightening crops to the picture's frame, so the size stays even at an angle that isn't a
    // quarter turn.
    QCOMPARE(control->applyToImage().size(), QSize(300, 120));
}

// The mean of the largest channel differences between two pictures of one
// size, over a grid of points inside the area.
static double meanDifference(const QImage &a, const QImage &b, const QRect &area)
{
    // Channel differences of 10, 20 and 5 count as 20, and alpha is ignored. The area has to lie
    // within both pictures; an empty one gives 0.
    double sum = 0;
    int points = 0;
    for (int y = area.top(); y <= area.bottom(); y += 7) {
        for (int x = area.left(); x <= area.right(); x += 7) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += qMax(qAbs(p.red() - q.red()), qMax(qAbs(p.green() - q.green()), qAbs(p.blue() - q.blue())));
            ++points;
        }
    }
    return points ? sum / points : 0;
}

// The two previews on the canvas, also kept as pictures for a look at them.
void TestPreviews::showsOnTheCanvas()
{
    // The format is one a painter can draw on. A picture that fails to load stays null through the
    // conversion, so the check below catches it.
    QImage sample = QImage(QStringLiteral(EDITOR_SAMPLE_PICTURE)).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!sample.isNull());
    {
        // Straight lines show the turn.
        QPainter painter(&sample);
        painter.setPen(QPen(Qt::white, 3));
        for (int x = 0; x < sample.width(); x += 100)
            painter.drawLine(x, 0, x, sample.height());
        for (int y = 0; y < sample.height(); y += 100)
            painter.drawLine(0, y, sample.width(), y);
    }
    DocumentFixture f(sample.size());
    f.document.setRootImage(sample, false);
    QCoreApplication::processEvents();
    f.view.fitInView(f.scene()->sceneRect(), Qt::KeepAspectRatio);
    // The reference for both previews, grabbed before the test shows either of them.
    const QImage plain = f.view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The picture on the view, a little inside its edges.
    const QRect frame = f.view.mapFromScene(f.scene()->sceneRect()).boundingRect().adjusted(3, 3, -3, -3);
    // The width leaves enough pixels to measure a turn; the space above the frame is needed for
    // the background sample at y = 5 and the overhang point 8 pixels above the frame.
    QVERIFY(frame.width() > 400 && frame.top() > 20);
    const auto onView = [&](const QImage &picture) {
        // Ignoring the aspect ratio gives exactly the frame's size, as the comparison needs. The
        // frame is slightly smaller than the picture on the view, so small differences remain and
        // the limit further down allows for them.
        return picture.scaled(frame.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const auto inFrame = [&](const QImage &grab) { return grab.copy(frame).convertToFormat(QImage::Format_RGB32); };
    // The cropped grabs start at zero, so the compared area does too, not at the frame's place on
    // the view.
    const QRect whole(QPoint(0, 0), frame.size());
    const QColor background = plain.pixelColor(frame.center().x(), 5);

    auto *rotate = qobject_cast<RotatePreview *>(f.scene()->control(AbstractControl::RotatePreviewId));
    rotate->setAngle(12);
    rotate->setVisible(true);
    // The pictures are saved beside the test program, so that folder has to be writable.
    const QString folder = QCoreApplication::applicationDirPath();
    const QImage turned = f.view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(turned.save(folder + QStringLiteral("/preview-straighten.png")));
    const QImage straightened = rotate->applyToImage();
    QVERIFY(straightened.save(folder + QStringLiteral("/preview-straightened.png")));
    // The frame shows what straightening gives, not the picture as it was; the
    // turned picture reaches past the frame at the top, dimmed.
    const QImage expected = onView(straightened.convertToFormat(QImage::Format_RGB32));
    const double toStraightened = meanDifference(inFrame(turned), expected, whole);
    const double toUpright = meanDifference(inFrame(turned), inFrame(plain), whole);
    // Both conditions are needed: the first asks for a close match, the second shows that the
    // match isn't just two similar pictures. At 10 from the straightened one, the upright has to
    // be more than 30 away.
    QVERIFY2(toStraightened < 15 && toUpright > 3 * toStraightened,
             qPrintable(QStringLiteral("%1 from the straightened, %2 from the upright").arg(toStraightened).arg(toUpright)));
    const QPoint overhang(frame.center().x(), frame.top() - 8);
    // The same point is bare background without the preview, so the change checked next comes from
    // the preview.
    QCOMPARE(plain.pixelColor(overhang), background);
    QVERIFY(turned.pixelColor(overhang) != background);
    // Hidden again, or the straighten preview would show in the resize grab.
    rotate->setVisible(false);

    auto *resize = qobject_cast<ResizePreview *>(f.scene()->control(AbstractControl::ResizePreviewId));
    const QSize size = sample.size();
    // Leaves part of the picture on all four sides. At 800 by 600 it is 500 by 400 from (100,
    // 100), leaving 100 pixels at the left, top and bottom and 200 at the right.
    const QRect kept(size.width() / 8, size.height() / 6, size.width() * 5 / 8, size.height() * 2 / 3);
    resize->setRect(kept);
    resize->setVisible(true);
    const QImage resized = f.view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(resized.save(folder + QStringLiteral("/preview-resize.png")));
    // The kept part shows as it is; the rest of the picture lies under the dim.
    const QRect keptOnView = f.view.mapFromScene(QRectF(kept)).boundingRect();
    const QPoint inside = keptOnView.center();
    // Halfway between the picture's left edge and the kept part's, so the point is on the picture
    // but under the dim.
    const QPoint outside((frame.left() + keptOnView.left()) / 2, inside.y());
    QCOMPARE(resized.pixelColor(inside), plain.pixelColor(inside));
    const QColor dim = dimColor();
    const QColor under = plain.pixelColor(outside);
    // Ordinary blending of the dim over the picture, by its alpha. For example, a channel of 200
    // under black at alpha 0.5 gives 100. The tolerance of 2 below takes up rounding.
    const QColor dimmed(qRound(under.red() * (1 - dim.alphaF()) + dim.red() * dim.alphaF()),
                        qRound(under.green() * (1 - dim.alphaF()) + dim.green() * dim.alphaF()),
                        qRound(under.blue() * (1 - dim.alphaF()) + dim.blue() * dim.alphaF()));
    QVERIFY2(near(resized.pixelColor(outside), dimmed, 2),
             qPrintable(resized.pixelColor(outside).name() + " for " + dimmed.name()));
}

int main(int argc, char **argv)
{
    // Written out, since QTEST_MAIN would create a plain Qt application object instead of this
    // class. It has to exist before the tests create views and grab them.
    Application app(argc, argv);
    TestPreviews test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_previews.moc"
