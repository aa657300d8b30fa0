/*
 * Checks the collage layouts as plain geometry, without drawing anything. buildCellGeometry()
 * turns a layout name and a canvas size into a map from cell number to an outline and an icon
 * centre, and each test builds the maps it needs, so the tests share no state. Single cells are
 * compared with worked-out bounds, while the other tests check rules that hold for whole layouts:
 * numbering, exact names, gapless tiling and the order of the ring. The last two cover the heart
 * outline alone and the trip of a Setting through a QVariant.
 */
#include "canvas/collage/collagecellgeometry.h"
#include "canvas/collage/collagesetting.h"

#include <QtMath>
#include <QtTest>

using Collage::buildCellGeometry;

namespace {

bool near(double a, double b)
{
    // The tolerance grows with the larger value but never falls below 1e-6: two coordinates near
    // 3264 may differ by about 0.003, two near zero by a millionth. A purely relative test would
    // fail for 0 against a tiny rounding error.
    return std::abs(a - b) <= 1e-6 * std::max(1.0, std::max(std::abs(a), std::abs(b)));
}

bool near(const QPointF &a, const QPointF &b)
{
    return near(a.x(), b.x()) && near(a.y(), b.y());
}

bool near(const QRectF &a, const QRectF &b)
{
    // Compares opposite corners and not width and height, so an error in position can't hide
    // behind a matching size.
    return near(a.topLeft(), b.topLeft()) && near(a.bottomRight(), b.bottomRight());
}

// Gives x, y, width and height for the failure message. Twelve digits are enough to show a
// difference just above the tolerance of near().
QString text(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.x(), 0, 'g', 12).arg(r.y(), 0, 'g', 12)
        .arg(r.width(), 0, 'g', 12).arg(r.height(), 0, 'g', 12);
}

QString text(const QPointF &p)
{
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'g', 12).arg(p.y(), 0, 'g', 12);
}

// The order is tied to the list of counts in indicesRunFromZero_data(): a name added here needs
// its count at the same place there.
const QStringList kNames{"collage_01", "collage_02", "collage_03", "collage_04", "collage_05",
                         "collage_06", "collage_07", "collage_08", "collage_09", "collage_09H",
                         "collage_10", "collage_11", "collage_12", "collage_13"};

} // namespace

class TestCollageCellGeometry : public QObject
{
    Q_OBJECT

private slots:
    void cells_data();
    void cells();
    void indicesRunFromZero_data();
    void indicesRunFromZero();
    void namesAreExact_data();
    void namesAreExact();
    void cellsTileTheCanvas_data();
    void cellsTileTheCanvas();
    void portraitAndLandscapeNinesShareOneGeometry();
    void ringRunsClockwise();
    void heart_data();
    void heart();
    void settingTravelsInVariant();
};

// Each row names one cell, the bounds of its outline and the centre of its icon. Canvases of
// different proportions show whether a measure follows the width, the height or both.
void TestCollageCellGeometry::cells_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSizeF>("canvas");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<QPointF>("icon");

    const QSizeF square(3264, 3264), landscape(4096, 3072), portrait(3072, 4096);

    QTest::newRow("01 wide canvas, last quarter")
        << "collage_01" << QSizeF(4000, 2000) << 3 << QRectF(2000, 1000, 2000, 1000) << QPointF(3000, 1500);
    QTest::newRow("01 first quarter") << "collage_01" << square << 0 << QRectF(0, 0, 1632, 1632)
                                      << QPointF(816, 816);

    // The diamond's bounds are the whole canvas, so this row can't tell it from a full rectangle;
    // the tiling test, which samples points, can.
    QTest::newRow("02 diamond") << "collage_02" << square << 0 << QRectF(0, 0, 3264, 3264)
                                << QPointF(1632, 1632);
    QTest::newRow("02 corner icon off the bounds centre")
        << "collage_02" << square << 1 << QRectF(0, 0, 1632, 1632) << QPointF(431.57333333333333, 359.04);
    // The icon scales with each side on its own: 752 * 1800 / 900 = 1504 across and 693 * 900 /
    // 900 = 693 down. It lies away from the middle of the bounds, (1350, 675).
    QTest::newRow("02 other canvas, last corner")
        << "collage_02" << QSizeF(1800, 900) << 4 << QRectF(900, 450, 900, 450) << QPointF(1504, 693);

    // The inset is 17 percent of the width on all four sides: 0.17 * 3264 = 554.88, which leaves
    // 3264 - 2 * 554.88 = 2154.24.
    QTest::newRow("03 inset diamond") << "collage_03" << square << 0
                                      << QRectF(554.88, 554.88, 2154.24, 2154.24) << QPointF(1632, 1632);
    // Shows that the height plays no part in the inset: 0.17 * 4000 = 680 is also taken off above
    // and below, and 2000 - 2 * 680 = 640 is left.
    QTest::newRow("03 inset follows the width")
        << "collage_03" << QSizeF(4000, 2000) << 0 << QRectF(680, 680, 2640, 640) << QPointF(2000, 1000);
    QTest::newRow("03 quarter keeps its corners")
        << "collage_03" << square << 2 << QRectF(1632, 0, 1632, 1632) << QPointF(752 * 3264 / 900.0, 359.04);

    QTest::newRow("04 heart") << "collage_04" << square << 0 << QRectF(326.4, 326.4, 2611.2, 2611.2)
                              << QPointF(1632, 1632);
    // Unlike the inset diamond, the heart keeps a tenth of each side's own length free: 200 at the
    // left and right, 100 above and below.
    QTest::newRow("04 heart on a wide canvas")
        << "collage_04" << QSizeF(2000, 1000) << 0 << QRectF(200, 100, 1600, 800) << QPointF(1000, 500);
    QTest::newRow("04 lower right quarter")
        << "collage_04" << square << 4 << QRectF(1632, 1632, 1632, 1632)
        << QPointF(752 * 3264 / 900.0, 693 * 3264 / 900.0);

    // The strip takes the full width and the upper third of the height. The last column below it
    // is a third wide and 2000 high.
    QTest::newRow("05 strip") << "collage_05" << QSizeF(3000, 3000) << 0 << QRectF(0, 0, 3000, 1000)
                              << QPointF(1500, 500);
    QTest::newRow("05 last column") << "collage_05" << QSizeF(3000, 3000) << 3
                                    << QRectF(2000, 1000, 1000, 2000) << QPointF(2500, 2000);

    // The last cell is the right fifth of the canvas at full height: it starts at 4096 * 4 / 5 =
    // 3276.8.
    QTest::newRow("06 last column") << "collage_06" << landscape << 4 << QRectF(3276.8, 0, 819.2, 3072)
                                    << QPointF(3686.4, 1536);

    // The layout is a grid of five columns and four rows, here 819.2 by 768 each. The centre takes
    // three by two of them, which leaves 20 - 6 = 14 for the ring, numbered clockwise from the top
    // left.
    QTest::newRow("07 centre") << "collage_07" << landscape << 0 << QRectF(819.2, 768, 2457.6, 1536)
                               << QPointF(2048, 1536);
    QTest::newRow("07 top-left corner") << "collage_07" << landscape << 1 << QRectF(0, 0, 819.2, 768)
                                        << QPointF(409.6, 384);
    QTest::newRow("07 top-right corner") << "collage_07" << landscape << 5 << QRectF(3276.8, 0, 819.2, 768)
                                         << QPointF(3686.4, 384);
    QTest::newRow("07 bottom-right corner") << "collage_07" << landscape << 8
                                            << QRectF(3276.8, 2304, 819.2, 768) << QPointF(3686.4, 2688);
    // After the corner, cell 8, the numbers run leftwards, so cell 9 starts at 3 * 819.2 = 2457.6.
    QTest::newRow("07 bottom row starts on the right")
        << "collage_07" << landscape << 9 << QRectF(2457.6, 2304, 819.2, 768) << QPointF(2867.2, 2688);
    QTest::newRow("07 bottom-left corner") << "collage_07" << landscape << 12 << QRectF(0, 2304, 819.2, 768)
                                           << QPointF(409.6, 2688);
    QTest::newRow("07 ends below the first corner")
        << "collage_07" << QSizeF(1000, 800) << 14 << QRectF(0, 200, 200, 200) << QPointF(100, 300);

    // A canvas of 1200 by 500 makes a twelfth of the width 100 units, so the columns can be read
    // straight from the numbers. The rows take 40, 20 and 40 percent of the height: 200, 100 and
    // 200.
    QTest::newRow("08 narrow top cell") << "collage_08" << QSizeF(1200, 500) << 1 << QRectF(500, 0, 200, 200)
                                        << QPointF(600, 100);
    QTest::newRow("08 middle row ends at the border")
        << "collage_08" << QSizeF(1200, 500) << 6 << QRectF(900, 200, 300, 100) << QPointF(1050, 250);
    QTest::newRow("08 last cell") << "collage_08" << landscape << 8
                                  << QRectF(4096 * 8 / 12.0, 1843.2, 4096 * 4 / 12.0, 1228.8)
                                  << QPointF(4096 * 10 / 12.0, 2457.6);

    // A quarter of the width is taken off on all four sides, also above and below: 3072 / 4 = 768
    // leaves 1536 across and 4096 - 2 * 768 = 2560 down.
    QTest::newRow("09 centre inset by a quarter of the width")
        << "collage_09" << portrait << 0 << QRectF(768, 768, 1536, 2560) << QPointF(1536, 2048);
    QTest::newRow("09H centre") << "collage_09H" << landscape << 0 << QRectF(1024, 1024, 2048, 1024)
                                << QPointF(2048, 1536);
    // Cut by the centre where its edges to C cross the centre's top and left sides.
    QTest::newRow("09 top-left ray") << "collage_09" << portrait << 1
                                     << QRectF(0, 0, 1280 + 256 * 768 / 2048.0, 2048 - 0.5 * (2048 - 4096 / 3.0))
                                     << QPointF(512, 481.28);
    // The right-hand ray between R1 and R2 keeps only what lies right of the centre.
    QTest::newRow("09 right ray minus the centre")
        << "collage_09" << portrait << 3 << QRectF(2304, 4096 / 30.0, 768, 4096 * 5 / 12.0 + 0.5 * (2048 - 4096 * 5 / 12.0) - 4096 / 30.0)
        << QPointF(2672.64, 341 * 4096 / 1200.0);
    // The ray ends at the centre's left side, x = 768. It runs from a third to five sixths of the
    // height, about 1365.3 to 3413.3.
    QTest::newRow("09 left ray") << "collage_09" << portrait << 7 << QRectF(0, 4096 / 3.0, 768, 4096 * 5 / 6.0 - 4096 / 3.0)
                                 << QPointF(91 * 3072 / 900.0, 641 * 4096 / 1200.0);

    // Position and size are fractions of the canvas, those across taken of the width and those
    // down of the height. The icon sits in the middle of the bounds.
    QTest::newRow("10 last photo") << "collage_10" << landscape << 3
                                   << QRectF(0.025833333333333333 * 4096, 0.6174555555555556 * 3072,
                                             0.21215833333333334 * 4096, 0.3766 * 3072)
                                   << QPointF((0.025833333333333333 + 0.21215833333333334 / 2) * 4096,
                                              (0.6174555555555556 + 0.3766 / 2) * 3072);

    // The right-hand seam lies at about 2095.8, while the left one in the next row lies at 0.45 *
    // 4096 = 1843.2.
    QTest::newRow("11 seams do not meet") << "collage_11" << portrait << 3
                                          << QRectF(1536, 0.5116666666666667 * 4096, 1536, 0.48833333333333334 * 4096)
                                          << QPointF(2304, (0.5116666666666667 + 0.48833333333333334 / 2) * 4096);
    QTest::newRow("11 left seam") << "collage_11" << portrait << 2 << QRectF(0, 1843.2, 1536, 0.55 * 4096)
                                  << QPointF(768, 1843.2 + 0.55 * 2048);

    QTest::newRow("12 photo") << "collage_12" << square << 0 << QRectF(0, 473.28, 3264, 2317.44)
                              << QPointF(1632, 1632);
    // The avatar ends at 97.92 + 277.44 = 375.36, above the photo's top edge at 473.28, so the two
    // don't touch on this canvas.
    QTest::newRow("12 avatar") << "collage_12" << square << 1 << QRectF(97.92, 97.92, 277.44, 277.44)
                               << QPointF(236.64, 236.64);

    // One unit comes from the width alone and serves both axes, which keeps a dot as wide as it is
    // high whatever the canvas: 38.4 * 4096 / 1200 is about 131.
    const double u = 4096 / 1200.0;
    QTest::newRow("13 last dot") << "collage_13" << landscape << 5
                                 << QRectF(745.59 * u, 282.28 * u, 38.4 * u, 38.4 * u)
                                 << QPointF((745.59 + 19.2) * u, (282.28 + 19.2) * u);
    // The highest number belongs to a cell that fills the canvas, so it overlaps the dot above and
    // this layout can't take part in the tiling test.
    QTest::newRow("13 backdrop") << "collage_13" << landscape << 6 << QRectF(0, 0, 4096, 3072)
                                 << QPointF(2048, 1536);
}

void TestCollageCellGeometry::cells()
{
    QFETCH(QString, name);
    QFETCH(QSizeF, canvas);
    QFETCH(int, cell);
    QFETCH(QRectF, bounds);
    QFETCH(QPointF, icon);

    const auto geometry = buildCellGeometry(name, canvas);
    // Checked first because value() returns a default cell for an unknown number, and the failure
    // would then speak of wrong bounds and not of a missing cell.
    QVERIFY(geometry.contains(cell));
    const QRectF got = geometry.value(cell).path.boundingRect();
    QVERIFY2(near(got, bounds), qPrintable(text(got) + " != " + text(bounds)));
    const QPointF gotIcon = geometry.value(cell).iconCenter;
    QVERIFY2(near(gotIcon, icon), qPrintable(text(gotIcon) + " != " + text(icon)));
}

void TestCollageCellGeometry::indicesRunFromZero_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    // One count for each entry of kNames, in the same order. The loop runs over the names, so this
    // list must not be shorter.
    const int counts[] = {4, 5, 5, 5, 4, 5, 15, 9, 8, 8, 4, 4, 2, 7};
    for (int i = 0; i < kNames.size(); ++i)
        QTest::newRow(qPrintable(kNames.at(i))) << kNames.at(i) << counts[i];
}

void TestCollageCellGeometry::indicesRunFromZero()
{
    QFETCH(QString, name);
    QFETCH(int, count);
    const auto geometry = buildCellGeometry(name, QSizeF(1000, 700));
    QList<int> expected;
    for (int i = 0; i < count; ++i)
        expected << i;
    // The keys must be exactly 0 up to count - 1 in rising order: a count of 4 expects 0, 1, 2, 3.
    // A gap, an extra cell or a start at 1 fails.
    QCOMPARE(geometry.keys(), expected);
    for (const Collage::CellGeometry &cell : geometry)
        QVERIFY(!cell.path.isEmpty());
}

// Each row is close to a real name or to what a caller might pass by mistake. An unknown name must
// give an empty map, not the nearest layout.
void TestCollageCellGeometry::namesAreExact_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("no collage") << "none_collage";
    QTest::newRow("capital C") << "Collage_01";
    QTest::newRow("upper case") << "COLLAGE_01";
    QTest::newRow("small h") << "collage_09h";
    QTest::newRow("no leading zero") << "collage_1";
    QTest::newRow("past the last") << "collage_14";
    // A Setting carries its preview as such a path, so the bare name has to be cut out of it
    // before it can be used here.
    QTest::newRow("whole path") << ":/collage/preview/collage_01.png";
    QTest::newRow("trailing blank") << "collage_01 ";
    QTest::newRow("empty") << "";
}

void TestCollageCellGeometry::namesAreExact()
{
    QFETCH(QString, name);
    QVERIFY(buildCellGeometry(name, QSizeF(3264, 3264)).isEmpty());
}

void TestCollageCellGeometry::cellsTileTheCanvas_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSizeF>("canvas");
    // Layouts 10, 12 and 13 are left out. In 12 the photo starts below the top edge and leaves
    // canvas uncovered, and in 13 the backdrop lies under the dots.
    const QStringList tiling{"collage_01", "collage_02", "collage_03", "collage_04", "collage_05", "collage_06",
                             "collage_07", "collage_08", "collage_09", "collage_09H", "collage_11"};
    // The flat last canvas is the hard one: a quarter of its width, 250, taken off above and below
    // comes to 500, more than its height of 300. Cells that depend on such an inset must still
    // leave no gap there.
    const QList<QSizeF> canvases{{3264, 3264}, {4096, 3072}, {3072, 4096}, {1000, 300}};
    for (const QString &name : tiling) {
        for (const QSizeF &c : canvases)
            QTest::addRow("%s %gx%g", qPrintable(name), c.width(), c.height()) << name << c;
    }
}

// Every point of the canvas lies in exactly one cell: no gaps, no overlaps,
// whatever the canvas.
void TestCollageCellGeometry::cellsTileTheCanvas()
{
    QFETCH(QString, name);
    QFETCH(QSizeF, canvas);
    const auto geometry = buildCellGeometry(name, canvas);
    QVERIFY(!geometry.isEmpty());

    // Odd steps and offsets keep the samples off the seams.
    for (int i = 0; i < 43; ++i) {
        for (int j = 0; j < 39; ++j) {
            // Spreads 43 * 39 = 1677 points evenly over any canvas. On the square one the first
            // lies at about (28.1, 51.1).
            const QPointF p((i + 0.37) * canvas.width() / 43, (j + 0.61) * canvas.height() / 39);
            QList<int> owners;
            // Goes through all cells without stopping at the first hit, since the second owner is
            // what reveals an overlap. An empty list means a gap.
            for (auto it = geometry.cbegin(); it != geometry.cend(); ++it) {
                if (it.value().path.contains(p))
                    owners << it.key();
            }
            if (owners.size() != 1) {
                // Ends the test at the first bad point; a whole missing cell would otherwise fill
                // the log with hundreds of lines.
                QFAIL(qPrintable(QStringLiteral("point %1 lies in %2 cells")
                                     .arg(text(p)).arg(owners.size())));
            }
        }
    }
}

void TestCollageCellGeometry::portraitAndLandscapeNinesShareOneGeometry()
{
    // Both names are tried on both canvases, so the shape must follow from the canvas and not from
    // the name.
    for (const QSizeF &canvas : {QSizeF(3072, 4096), QSizeF(4096, 3072)}) {
        const auto nine = buildCellGeometry("collage_09", canvas);
        const auto nineH = buildCellGeometry("collage_09H", canvas);
        // Compared before the cells, because the loop below looks only at keys of the first map
        // and would miss an extra cell in the second.
        QCOMPARE(nineH.keys(), nine.keys());
        for (int key : nine.keys()) {
            QCOMPARE(nineH.value(key).path, nine.value(key).path);
            QCOMPARE(nineH.value(key).iconCenter, nine.value(key).iconCenter);
        }
    }
}

void TestCollageCellGeometry::ringRunsClockwise()
{
    const QSizeF canvas(4096, 3072);
    const auto geometry = buildCellGeometry("collage_07", canvas);
    const QPointF centre(canvas.width() / 2, canvas.height() / 2);
    // In y-down coordinates a growing angle turns clockwise.
    auto angle = [&](int cell) {
        // Uses the direction from the middle of the canvas to the middle of the cell's bounds. The
        // result of atan2 lies between -180 and 180 degrees, so it jumps once in a full turn.
        const QPointF d = geometry.value(cell).path.boundingRect().center() - centre;
        return qRadiansToDegrees(std::atan2(d.y(), d.x()));
    };
    double total = 0;
    for (int cell = 1; cell <= 14; ++cell) {
        // The ring closes from cell 14 to cell 1. Cell 0 is the centre and has no direction of its
        // own.
        const int next = cell == 14 ? 1 : cell + 1;
        double step = angle(next) - angle(cell);
        // Puts the jump right: cell 13 lies at about 166.8 degrees and cell 14 at -166.8, so the
        // raw step of -333.6 becomes 26.4.
        if (step < 0)
            step += 360;
        QVERIFY2(step > 0 && step < 90, qPrintable(QStringLiteral("cell %1 to %2").arg(cell).arg(next)));
        total += step;
    }
    // Steps that are all positive could also go round twice. A sum of 360 proves a single turn.
    QVERIFY(near(total, 360));
    // Neighbours along the ring touch.
    for (int cell = 1; cell <= 14; ++cell) {
        const int next = cell == 14 ? 1 : cell + 1;
        // Neighbours share only an edge, and QRectF::intersects() is false for rectangles that
        // merely touch, so one of them is first grown by a unit on each side.
        const QRectF a = geometry.value(cell).path.boundingRect().adjusted(-1, -1, 1, 1);
        QVERIFY(a.intersects(geometry.value(next).path.boundingRect()));
    }
}

// Since y points down, a negative second number lies above the centre. The two notch rows pin its
// depth: the outline crosses the middle line somewhere between 0.7 and 0.8 half heights above the
// centre.
void TestCollageCellGeometry::heart_data()
{
    QTest::addColumn<QPointF>("offset");   // in half widths and half heights
    QTest::addColumn<bool>("inside");
    QTest::newRow("centre") << QPointF(0, 0) << true;
    QTest::newRow("near the tip") << QPointF(0, 0.95) << true;
    QTest::newRow("beside the tip") << QPointF(0.5, 0.9) << false;
    QTest::newRow("in the notch") << QPointF(0, -0.8) << false;
    QTest::newRow("under the notch") << QPointF(0, -0.7) << true;
    QTest::newRow("right lobe") << QPointF(0.5, -0.8) << true;
    QTest::newRow("left lobe") << QPointF(-0.5, -0.8) << true;
    QTest::newRow("widest point") << QPointF(0.98, -0.4) << true;
    QTest::newRow("top-right corner") << QPointF(0.95, -0.95) << false;
}

void TestCollageCellGeometry::heart()
{
    QFETCH(QPointF, offset);
    QFETCH(bool, inside);
    // A centre away from the origin and unequal sides expose a lost offset or swapped axes, which
    // a square heart at (0, 0) would hide.
    const QPointF centre(150, -40);
    const QSizeF size(300, 180);
    const QPainterPath heart = Collage::heartPath(centre, size);

    // Half the size on each side of the centre: 150 - 150 = 0 and -40 - 90 = -130 give the
    // top-left corner. The curves must reach all four edges of the box.
    QVERIFY(near(heart.boundingRect(), QRectF(0, -130, 300, 180)));
    const QPointF p = centre + QPointF(offset.x() * 150, offset.y() * 90);
    // The heart must be symmetric about its vertical axis, so each row is tested on both sides.
    const QPointF mirrored = centre + QPointF(-offset.x() * 150, offset.y() * 90);
    QCOMPARE(heart.contains(p), inside);
    QCOMPARE(heart.contains(mirrored), inside);
}

void TestCollageCellGeometry::settingTravelsInVariant()
{
    // A default Setting must be usable as "no collage": no cells, no pictures, but a canvas size
    // that is already valid.
    const Collage::Setting blank;
    QCOMPARE(blank.preview, QString());
    QCOMPARE(blank.cellCount, 0);
    QCOMPARE(blank.canvasSize, QSize(3264, 3264));
    QVERIFY(blank.rotations.isEmpty() && blank.zValues.isEmpty());
    QVERIFY(blank.foregroundImage.isEmpty() && blank.foregroundRect.isNull());
    QVERIFY(blank.backgroundImage.isEmpty() && blank.backgroundRect.isNull());

    // The type must be registered under its full name with the namespace, as code that looks types
    // up by name depends on the exact text.
    QCOMPARE(QMetaType::typeName(qMetaTypeId<Collage::Setting>()), "Collage::Setting");

    // Every field gets a value unlike its default, and the two pictures and their rectangles
    // differ from each other, so a field that is lost or swapped on the way shows up below.
    Collage::Setting s;
    s.preview = ":/collage/preview/collage_13.png";
    s.cellCount = 2;
    s.canvasSize = QSize(40, 30);
    s.rotations = {1.5, -2};
    s.zValues = {3, 4};
    s.foregroundImage = "fg";
    s.foregroundRect = QRectF(1, 2, 3, 4);
    s.backgroundImage = "bg";
    s.backgroundRect = QRectF(5, 6, 7, 8);
    const QVariant v = QVariant::fromValue(s);
    QVERIFY(v.canConvert<Collage::Setting>());
    const Collage::Setting back = v.value<Collage::Setting>();
    QCOMPARE(back.preview, s.preview);
    QCOMPARE(back.cellCount, s.cellCount);
    QCOMPARE(back.canvasSize, s.canvasSize);
    QCOMPARE(back.rotations, s.rotations);
    QCOMPARE(back.zValues, s.zValues);
    QCOMPARE(back.foregroundImage, s.foregroundImage);
    QCOMPARE(back.foregroundRect, s.foregroundRect);
    QCOMPARE(back.backgroundImage, s.backgroundImage);
    QCOMPARE(back.backgroundRect, s.backgroundRect);
}

// Runs with a QCoreApplication only: painter paths are plain arithmetic and need no display.
QTEST_GUILESS_MAIN(TestCollageCellGeometry)
#include "tst_collagecellgeometry.moc"
