/*
 * Checks that the pictures belonging to the collage templates still fit the geometry in
 * CollageCatalogue. Cell outlines come from PlacedCells, and the alpha of a template's foreground
 * or background picture is sampled against them; previews are drawn afresh and compared pixel by
 * pixel. The alpha tests read pictures in canvas coordinates without scaling, so they first
 * require a picture to have the size of the rectangle it is placed in. One test also writes the
 * cells out as images for viewing.
 */
#include "collagepictures.h"
#include "collagepreview.h"
#include "placedcells.h"

#include "app/collagecatalogue.h"

#include <QtTest>

namespace {

// baseName drops the folder and everything from the first dot on. If no template matches, a
// default-constructed Setting comes back.
Collage::Setting templateNamed(const QString &name)
{
    for (const Collage::Setting &s : CollageCatalogue::collageSettings()) {
        if (QFileInfo(s.preview).baseName() == name)
            return s;
    }
    return {};
}

QHash<QString, QImage> resourcePictures(const Collage::Setting &s)
{
    QHash<QString, QImage> pictures;
    for (const QString &path : {s.foregroundImage, s.backgroundImage}) {
        if (!path.isEmpty())
            pictures.insert(path, QImage(path));
    }
    return pictures;
}

// A point well inside `path`: its eight neighbours at `margin` are inside too.
bool deepInside(const QPainterPath &path, const QPointF &p, double margin)
{
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (!path.contains(p + QPointF(dx * margin, dy * margin)))
                return false;
        }
    }
    return true;
}

// The loose counterpart of deepInside: one of the nine sampled points inside one outline is
// enough, so a point a little outside a cell still counts as near.
bool nearAny(const QVector<PlacedCells::Cell> &cells, const QPointF &p, double margin)
{
    for (const PlacedCells::Cell &c : cells) {
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (c.outline.contains(p + QPointF(dx * margin, dy * margin)))
                    return true;
            }
        }
    }
    return false;
}

// Needs a picture with one pixel per canvas unit. With placed at (100, 50), canvas point (130, 70)
// reads pixel (30, 20). The point has to lie over the picture, as QImage::pixel has no valid
// result beyond it.
int alphaAt(const QImage &picture, const QRect &placed, const QPointF &canvasPoint)
{
    const QPoint p = (canvasPoint - placed.topLeft()).toPoint();
    return qAlpha(picture.pixel(p));
}

} // namespace

class TestCollagePictures : public QObject
{
    Q_OBJECT

private slots:
    void renderCellsOfEveryTemplate();
    void previewsAgreeWithTheirTemplates_data();
    void previewsAgreeWithTheirTemplates();
    void holesLieOverTheCells_data();
    void holesLieOverTheCells();
    void tapeCoversWhereTheSeamsMeet();
};

// For a person to look at: every template's cells on one canvas.
void TestCollagePictures::renderCellsOfEveryTemplate()
{
    const QDir out(QCoreApplication::applicationDirPath() + "/collage-cells");
    QVERIFY(out.mkpath("."));
    const QSizeF canvas(1200, 900);
    int written = 0;
    for (const Collage::Setting &s : CollageCatalogue::collageSettings()) {
        if (!s.preview.startsWith(":/collage/preview/"))
            continue;
        // With 1200 for the longer side, a 1200 x 900 canvas is drawn at its own size.
        const QImage image = CollagePreview::renderCells(s, canvas, 1200);
        QCOMPARE(image.size(), QSize(1200, 900));
        const QString path = out.filePath(QFileInfo(s.preview).fileName());
        QVERIFY2(image.save(path), qPrintable(path));
        ++written;
    }
    // A fixed number, so a template that drops out of the loop is noticed. It has to change along
    // with the catalogue.
    QCOMPARE(written, 14);
    qInfo("cells written to %s", qPrintable(out.path()));
}

void TestCollagePictures::previewsAgreeWithTheirTemplates_data()
{
    QTest::addColumn<Collage::Setting>("setting");
    for (const Collage::Setting &s : CollageCatalogue::collageSettings()) {
        if (s.preview.startsWith(":/collage/preview/"))
            QTest::newRow(qPrintable(QFileInfo(s.preview).baseName())) << s;
    }
}

// The committed previews are what the generator draws from today's templates.
void TestCollagePictures::previewsAgreeWithTheirTemplates()
{
    QFETCH(Collage::Setting, setting);
    const QImage committed = QImage(setting.preview).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!committed.isNull(), qPrintable(setting.preview));
    const QImage fresh = CollagePreview::render(setting, resourcePictures(setting),
                                                std::max(committed.width(), committed.height()));
    QCOMPARE(fresh.size(), committed.size());

    int differing = 0;
    for (int y = 0; y < fresh.height(); ++y) {
        for (int x = 0; x < fresh.width(); ++x) {
            const QRgb a = fresh.pixel(x, y), b = committed.pixel(x, y);
            // The channel that differs most decides: differences of 1, 2, 0 and 0 give 2 and pass,
            // while a single 3 counts the pixel.
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            if (d > 2)
                ++differing;
        }
    }
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ; run collage-pictures").arg(differing)));
}

void TestCollagePictures::holesLieOverTheCells_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("foreground");
    QTest::addColumn<QList<int>>("holes");
    QTest::addColumn<QList<int>>("cards");   // first cell of each card, when the picture has several

    QTest::newRow("post under its photo and avatar") << "collage_12" << false << QList<int>{0, 1} << QList<int>{};
    QTest::newRow("three cards over photos and avatars")
        << "collage_13" << true << QList<int>{0, 1, 2, 3, 4, 5} << QList<int>{0, 2, 4};
}

// The picture is clear over its cells and opaque just beside them; where the
// card of a higher photo may cover a lower one, only the rim is checked.
void TestCollagePictures::holesLieOverTheCells()
{
    QFETCH(QString, name);
    QFETCH(bool, foreground);
    QFETCH(QList<int>, holes);
    QFETCH(QList<int>, cards);

    const Collage::Setting s = templateNamed(name);
    const QString path = foreground ? s.foregroundImage : s.backgroundImage;
    const QRect placed = (foreground ? s.foregroundRect : s.backgroundRect).toRect();
    const QImage picture = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(picture.size(), placed.size());

    QHash<int, PlacedCells::Cell> byIndex;
    QVector<PlacedCells::Cell> holeCells;
    for (const PlacedCells::Cell &c : PlacedCells::of(s)) {
        byIndex.insert(c.index, c);
        if (holes.contains(c.index))
            holeCells << c;
    }

    // What a card may cover around its cells: their bounds and a generous border.
    const double border = 0.06 * s.canvasSize.width();
    // A card holds two cells, first and first + 1. Their joint bounds grow on each side by 6 % of
    // the canvas width, which is 72 on a canvas 1200 wide.
    auto cardZone = [&](int first) {
        const QRectF r = byIndex.value(first).outline.boundingRect() | byIndex.value(first + 1).outline.boundingRect();
        return r.adjusted(-border, -border, border, border);
    };
    auto coveredByHigherCard = [&](const PlacedCells::Cell &cell, const QPointF &p) {
        for (int first : cards) {
            // A card takes its height from its first cell. The comparison is strict, so a cell
            // isn't held to be covered by a card at its own height.
            if (byIndex.value(first).z > cell.z && cardZone(first).contains(p))
                return true;
        }
        return false;
    };

    const double margin = 3;
    const QRectF area(placed);
    int clear = 0, rim = 0;
    for (const PlacedCells::Cell &cell : holeCells) {
        const QRectF bounds = cell.outline.boundingRect();
        // The spacing follows the shorter side but doesn't go below 4: a cell of 460 x 690 is
        // sampled every 20 units, one of 60 x 60 every 4.
        const double step = std::max(4.0, std::min(bounds.width(), bounds.height()) / 23);
        for (double x = bounds.left() + step / 2; x < bounds.right(); x += step) {
            for (double y = bounds.top() + step / 2; y < bounds.bottom(); y += step) {
                const QPointF p(x, y);
                // Passed over are points off the picture, points too close to the outline, where
                // edge pixels may be blended, and points under a higher card, which may be opaque
                // there.
                if (!area.contains(p) || !deepInside(cell.outline, p, margin) || coveredByHigherCard(cell, p))
                    continue;
                QVERIFY2(alphaAt(picture, placed, p) == 0,
                         qPrintable(QStringLiteral("cell %1 not clear at %2, %3").arg(cell.index).arg(x).arg(y)));
                ++clear;
            }
        }
        // Just outside the outline the picture is opaque, wherever no cell shows.
        const QPointF centre = bounds.center();
        for (int i = 0; i < 360; ++i) {
            const QPointF on = cell.outline.pointAtPercent(i / 360.0);
            QPointF out = on - centre;
            out /= std::hypot(out.x(), out.y());
            // The point lies 6 units out along the ray from the centre, not at a right angle to
            // the edge.
            const QPointF p = on + out * (margin + 3);
            const QRectF inset = area.adjusted(margin, margin, -margin, -margin);
            // Where the ray meets an edge at a flat angle, as near a corner on the long side of a
            // 400 x 100 cell, the point is only about 1.5 units off the edge. nearAny then drops
            // it, as it drops points beside another hole. Higher cards get no exemption here.
            if (!inset.contains(p) || nearAny(holeCells, p, margin))
                continue;
            QVERIFY2(alphaAt(picture, placed, p) == 255,
                     qPrintable(QStringLiteral("no rim beside cell %1 at %2, %3").arg(cell.index).arg(p.x()).arg(p.y())));
            ++rim;
        }
    }
    // Without these totals the test would also pass if the skips above had left nothing to check.
    QVERIFY(clear > 100);
    QVERIFY(rim > 100);
}

void TestCollagePictures::tapeCoversWhereTheSeamsMeet()
{
    const Collage::Setting s = templateNamed("collage_11");
    const QRect placed = s.foregroundRect.toRect();
    const QImage tape = QImage(s.foregroundImage).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(tape.size(), placed.size());

    // The two columns meet the vertical seam at different heights.
    const double w = s.canvasSize.width(), h = s.canvasSize.height();
    // On a canvas 900 high the points lie at 405 and 460.5, both on the vertical middle line.
    // Alpha above 128 means more than half opaque, so slightly see-through tape still passes.
    for (const QPointF &seam : {QPointF(w / 2, 0.45 * h), QPointF(w / 2, 0.5116666666666667 * h)})
        QVERIFY(alphaAt(tape, placed, seam) > 128);
    // Its ends are torn off inside the picture: the corners stay clear.
    for (const QPoint &corner : {QPoint(0, tape.height() - 1), QPoint(tape.width() - 1, 0)})
        QCOMPARE(qAlpha(tape.pixel(corner)), 0);
}

QTEST_MAIN(TestCollagePictures)
#include "tst_collagepictures.moc"
