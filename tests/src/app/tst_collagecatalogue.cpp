/*
 * Checks the list that CollageCatalogue hands out: fifteen settings, where index 0 is the
 * no-collage default and 1 to 14 are picture templates. One test pins the default, a data-driven
 * one pins name, cell count, canvas, rotations and z values, and another pins the overlay pictures
 * and their rectangles. A further test ties the list to Collage::buildCellGeometry and the
 * resources, so a template cannot name a shape or image that does not exist. The last one shows
 * that changing a returned list leaves other results alone. Each test fetches its own list, so
 * they can run in any order.
 */
#include "app/collagecatalogue.h"

#include "canvas/collage/collagecellgeometry.h"

#include <QSvgRenderer>
#include <QtTest>

namespace {

// Compares field by field so that a failure names the field that differs. QCOMPARE returns from
// the function it stands in, so a mismatch here marks the test as failed but the caller carries
// on.
void compareSettings(const Collage::Setting &a, const Collage::Setting &b)
{
    QCOMPARE(a.preview, b.preview);
    QCOMPARE(a.cellCount, b.cellCount);
    QCOMPARE(a.canvasSize, b.canvasSize);
    QCOMPARE(a.rotations, b.rotations);
    QCOMPARE(a.zValues, b.zValues);
    QCOMPARE(a.foregroundImage, b.foregroundImage);
    QCOMPARE(a.foregroundRect, b.foregroundRect);
    QCOMPARE(a.backgroundImage, b.backgroundImage);
    QCOMPARE(a.backgroundRect, b.backgroundRect);
}

} // namespace

class TestCollageCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void defaultIsNoCollage();
    // Qt Test pairs this with entries() by the _data suffix and runs entries() once per row, so
    // the two names must change together.
    void entries_data();
    void entries();
    void everyTemplateHasItsCellsAndPictures();
    void pictures();
    void callsGiveEqualIndependentLists();
};

void TestCollageCatalogue::defaultIsNoCollage()
{
    const Collage::Setting s = CollageCatalogue::defaultCollageSetting();
    QCOMPARE(s.preview, QString(":/collage/none_collage.svg"));
    QCOMPARE(s.cellCount, 1);
    QCOMPARE(s.canvasSize, QSize(3264, 3264));
    QVERIFY(s.rotations.isEmpty() && s.zValues.isEmpty());
    QVERIFY(s.foregroundImage.isEmpty() && s.foregroundRect.isNull());
    QVERIFY(s.backgroundImage.isEmpty() && s.backgroundRect.isNull());
    // The default must also be the first entry of the list; the other tests rely on this when they
    // treat index 0 as the special case.
    compareSettings(CollageCatalogue::collageSettings().first(), s);
    // The no-collage template keeps whatever outlines the layer already has.
    QVERIFY(Collage::buildCellGeometry(QFileInfo(s.preview).baseName(), QSizeF(s.canvasSize)).isEmpty());
}

void TestCollageCatalogue::entries_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("cells");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QList<double>>("rotations");
    QTest::addColumn<QList<int>>("zValues");

    const QSize sq(3264, 3264), land(4096, 3072), port(3072, 4096);
    const QList<double> none;
    const QList<int> flat;
    // Rows start at 1 because defaultIsNoCollage() covers index 0. An empty list means the
    // template sets no rotations or z values; otherwise there is one value per cell.
    QTest::newRow("1") << 1 << "collage_01" << 4 << sq << none << flat;
    QTest::newRow("2") << 2 << "collage_02" << 5 << sq << none << flat;
    QTest::newRow("3") << 3 << "collage_03" << 5 << sq << none << QList<int>{3, 2, 2, 2, 2};
    QTest::newRow("4") << 4 << "collage_04" << 5 << sq << none << QList<int>{3, 1, 1, 1, 1};
    QTest::newRow("5") << 5 << "collage_05" << 4 << sq << none << flat;
    QTest::newRow("6") << 6 << "collage_06" << 5 << land << none << flat;
    QTest::newRow("7") << 7 << "collage_07" << 15 << land << none << flat;
    QTest::newRow("8") << 8 << "collage_08" << 9 << land << none << flat;
    QTest::newRow("9") << 9 << "collage_09" << 8 << port << none << flat;
    // The H variant takes index 10, so from here the number in the name trails the index by one:
    // index 11 is collage_10.
    QTest::newRow("10") << 10 << "collage_09H" << 8 << land << none << flat;
    QTest::newRow("11") << 11 << "collage_10" << 4 << land << QList<double>{2.33, 12.47, -10.56, -32.68}
                        << QList<int>{3, 2, 2, 2};
    QTest::newRow("12") << 12 << "collage_11" << 4 << port << none << flat;
    QTest::newRow("13") << 13 << "collage_12" << 2 << sq << none << QList<int>{2, 2};
    QTest::newRow("14") << 14 << "collage_13" << 7 << land
                        << QList<double>{-6.51, -6.51, 3.23, 3.23, 9.95, 9.95, 0}
                        << QList<int>{3, 3, 4, 4, 5, 5, 2};
}

void TestCollageCatalogue::entries()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(int, cells);
    QFETCH(QSize, canvas);
    QFETCH(QList<double>, rotations);
    QFETCH(QList<int>, zValues);

    const QList<Collage::Setting> list = CollageCatalogue::collageSettings();
    // Checked before at(index), which requires an index inside the list.
    QCOMPARE(list.size(), 15);
    const Collage::Setting &s = list.at(index);
    QCOMPARE(s.preview, ":/collage/preview/" + name + ".png");
    QCOMPARE(s.cellCount, cells);
    QCOMPARE(s.canvasSize, canvas);
    QCOMPARE(s.rotations, rotations);
    QCOMPARE(s.zValues, zValues);
}

// Each template names a geometry with exactly its cells, and every picture it
// names is in the resources.
void TestCollageCatalogue::everyTemplateHasItsCellsAndPictures()
{
    const QList<Collage::Setting> list = CollageCatalogue::collageSettings();
    QVERIFY(QSvgRenderer(list.first().preview).isValid());
    // Index 0 is skipped because it has a cell count of 1 but an empty geometry, so the size check
    // below would fail for it.
    for (int i = 1; i < list.size(); ++i) {
        const Collage::Setting &s = list.at(i);
        // The geometry key is the preview's file name without folder or extension:
        // ":/collage/preview/collage_06.png" gives "collage_06", which must yield 5 cells.
        const auto geometry = Collage::buildCellGeometry(QFileInfo(s.preview).baseName(), QSizeF(s.canvasSize));
        QVERIFY2(geometry.size() == s.cellCount, qPrintable(s.preview));
        QVERIFY2(s.rotations.isEmpty() || s.rotations.size() == s.cellCount, qPrintable(s.preview));
        QVERIFY2(s.zValues.isEmpty() || s.zValues.size() == s.cellCount, qPrintable(s.preview));
        for (const QString &path : {s.preview, s.foregroundImage, s.backgroundImage}) {
            // An empty path means the template has no such picture, while a null QImage means the
            // file could not be loaded.
            if (!path.isEmpty())
                QVERIFY2(!QImage(path).isNull(), qPrintable(path));
        }
    }
}

void TestCollageCatalogue::pictures()
{
    const QList<Collage::Setting> list = CollageCatalogue::collageSettings();
    for (int i = 0; i < 12; ++i) {
        QVERIFY(list.at(i).foregroundImage.isEmpty() && list.at(i).foregroundRect.isNull());
        QVERIFY(list.at(i).backgroundImage.isEmpty() && list.at(i).backgroundRect.isNull());
    }

    const Collage::Setting &tape = list.at(12);
    QCOMPARE(tape.foregroundImage, QString(":/collage/skotch.png"));
    // The rectangle is scaled from a 900 by 1200 drawing to the 3072 by 4096 canvas: x is 3072 *
    // 307.42 / 900, about 1049.33.
    QCOMPARE(tape.foregroundRect, QRectF(3072 * 307.42 / 900, 4096 * 394.47 / 1200, 3072 * 285.14 / 900,
                                         4096 * 410.81 / 1200));
    const QRectF r = tape.foregroundRect;
    // Repeats the result as plain numbers, so the check does not rest on the formula alone.
    QVERIFY(std::abs(r.x() - 1049.33) < 0.01 && std::abs(r.y() - 1346.46) < 0.01);
    QVERIFY(std::abs(r.width() - 973.28) < 0.01 && std::abs(r.height() - 1402.23) < 0.01);
    QVERIFY(tape.backgroundImage.isEmpty() && tape.backgroundRect.isNull());

    const Collage::Setting &post = list.at(13);
    QCOMPARE(post.backgroundImage, QString(":/collage/insta_post.png"));
    QCOMPARE(post.backgroundRect, QRectF(0, 0, 3264, 3264));
    QVERIFY(post.foregroundImage.isEmpty() && post.foregroundRect.isNull());

    const Collage::Setting &posts = list.at(14);
    QCOMPARE(posts.foregroundImage, QString(":/collage/instagram2.png"));
    QCOMPARE(posts.foregroundRect, QRectF(0, 0, 4096, 3072));
    QVERIFY(posts.backgroundImage.isEmpty() && posts.backgroundRect.isNull());
}

void TestCollageCatalogue::callsGiveEqualIndependentLists()
{
    QList<Collage::Setting> first = CollageCatalogue::collageSettings();
    const QList<Collage::Setting> second = CollageCatalogue::collageSettings();
    QCOMPARE(first.size(), second.size());
    for (int i = 0; i < first.size(); ++i)
        compareSettings(first.at(i), second.at(i));

    // Index 14 has to be edited before removeLast() drops it. The edits reach a string, a nested
    // list and the list's length, to catch sharing at each of these levels.
    first[0].preview = "changed";
    first[14].rotations[0] = 90;
    first.removeLast();
    // Fetched after the edits, to show that they did not reach what later calls return.
    const QList<Collage::Setting> third = CollageCatalogue::collageSettings();
    QCOMPARE(second.size(), 15);
    QCOMPARE(second.at(0).preview, QString(":/collage/none_collage.svg"));
    QCOMPARE(second.at(14).rotations.first(), -6.51);
    QCOMPARE(third.size(), 15);
    compareSettings(third.at(0), second.at(0));
    compareSettings(third.at(14), second.at(14));
    QCOMPARE(CollageCatalogue::defaultCollageSetting().preview, QString(":/collage/none_collage.svg"));
}

// Runs without a QGuiApplication; loading a QImage and parsing an SVG need no display. The moc
// include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCollageCatalogue)
#include "tst_collagecatalogue.moc"
