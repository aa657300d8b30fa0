/*
 * Tests the model that lists picture paths with their previews, and the proxy that filters it by
 * name. Previews are set and looked up by path while views ask by row, so many checks follow a
 * path whose row has moved or gone. Signal spies are attached after the setup and count just the
 * changes under test. The paths are invented and the previews are made in memory, so no picture
 * files are needed.
 */
#include "pages/gallery/grid/imagelibrarymodel.h"
#include "pages/gallery/grid/proxymodel.h"

#include <QSignalSpy>
#include <QtTest>

class TestImageLibraryModel : public QObject
{
    Q_OBJECT

private slots:
    void rolesOfARow();
    void previewsOnlyForListedRows();
    void listingDropsPreviewsOfPathsGone();
    void removeFileTakesRowAndPreview();
    void keepingSomePreviewsDropsTheOthers();
    void filter_data();
    void filter();
};

void TestImageLibraryModel::rolesOfARow()
{
    ImageLibraryModel model;
    model.setFiles({"/pictures/a.jpg", "/pictures/b.png"});
    QCOMPARE(model.rowCount(), 2);
    const QModelIndex b = model.index(1);
    // Display data is the full path and the tooltip just the name; the filter test below cuts the
    // name out of the display data itself.
    QCOMPARE(b.data(Qt::DisplayRole).toString(), QString("/pictures/b.png"));
    QCOMPARE(b.data(Qt::ToolTipRole).toString(), QString("b.png"));
    // Without a preview the decoration is an invalid value, as it is for a role the model does not
    // know.
    QVERIFY(!b.data(Qt::DecorationRole).isValid());
    QVERIFY(!b.data(Qt::EditRole + 100).isValid());

    QImage preview(4, 3, QImage::Format_RGB32);
    preview.fill(Qt::red);
    model.setPreview(preview, "/pictures/b.png");
    QCOMPARE(b.data(Qt::DecorationRole).value<QImage>(), preview);
}

void TestImageLibraryModel::previewsOnlyForListedRows()
{
    ImageLibraryModel model;
    model.setFiles({"/pictures/a.jpg", "/pictures/b.png"});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // A preview for a path that is not listed is dropped: nothing is stored and no row is reported
    // as changed.
    model.setPreview(QImage(2, 2, QImage::Format_RGB32), "/pictures/c.png");
    QCOMPARE(changed.count(), 0);
    QVERIFY(!model.hasPreview("/pictures/c.png"));

    model.setPreview(QImage(2, 2, QImage::Format_RGB32), "/pictures/b.png");
    QCOMPARE(changed.count(), 1);
    // First and last index are the same, so a single row is reported, not the whole list.
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(1));
}

void TestImageLibraryModel::listingDropsPreviewsOfPathsGone()
{
    ImageLibraryModel model;
    model.setFiles({"/old/a.jpg", "/old/b.jpg"});
    model.setPreview(QImage(2, 2, QImage::Format_RGB32), "/old/a.jpg");
    model.setPreview(QImage(2, 2, QImage::Format_RGB32), "/old/b.jpg");

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // b.jpg is in both lists and moves from row 1 to row 0. Its preview must move with it, while
    // that of a.jpg goes.
    model.setFiles({"/old/b.jpg", "/new/c.jpg"});
    QCOMPARE(reset.count(), 1);
    QVERIFY(!model.hasPreview("/old/a.jpg"));
    QVERIFY(model.hasPreview("/old/b.jpg"));
    QVERIFY(model.index(0).data(Qt::DecorationRole).isValid());
}

void TestImageLibraryModel::removeFileTakesRowAndPreview()
{
    ImageLibraryModel model;
    model.setFiles({"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"});
    model.setPreview(QImage(2, 2, QImage::Format_RGB32), "/p/b.jpg");
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.removeFile("/p/b.jpg");
    // A path that is not listed is ignored: the spy still counts one removal.
    model.removeFile("/p/missing.jpg");
    QCOMPARE(removed.count(), 1);
    // rowsRemoved() carries the parent, the first and the last row, so 1 and 1 mean just the
    // middle row.
    QCOMPARE(removed.at(0).at(1).toInt(), 1);
    QCOMPARE(removed.at(0).at(2).toInt(), 1);
    QCOMPARE(model.files(), (QStringList{"/p/a.jpg", "/p/c.jpg"}));
    QVERIFY(!model.hasPreview("/p/b.jpg"));
}

void TestImageLibraryModel::keepingSomePreviewsDropsTheOthers()
{
    ImageLibraryModel model;
    model.setFiles({"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"});
    for (const QString &path : model.files())
        model.setPreview(QImage(2, 2, QImage::Format_RGB32), path);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // elsewhere.jpg is not in the model and must do no harm; a.jpg and c.jpg lose their previews
    // because they are not named.
    model.keepPreviewsOf({"/p/b.jpg", "/p/elsewhere.jpg"});
    QVERIFY(!model.hasPreview("/p/a.jpg"));
    QVERIFY(model.hasPreview("/p/b.jpg"));
    QVERIFY(!model.index(2).data(Qt::DecorationRole).isValid());
    // One signal for each row that lost its preview, 0 and 2, and none for the row that kept it.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0));
    QCOMPARE(changed.at(1).at(0).toModelIndex(), model.index(2));

    // Rows still find their thumbnails after one is taken out.
    model.removeFile("/p/a.jpg");
    // With a.jpg gone, c.jpg is in row 1. A row number remembered from before would still say 2.
    model.setPreview(QImage(2, 2, QImage::Format_RGB32), "/p/c.jpg");
    QVERIFY(model.index(1).data(Qt::DecorationRole).isValid());
    QCOMPARE(changed.last().at(0).toModelIndex(), model.index(1));
}

void TestImageLibraryModel::filter_data()
{
    QTest::addColumn<QString>("text");
    // The names expected to stay, in the order of the source model.
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("empty keeps all") << "" << QStringList{"Holiday.jpg", "sea.old.png", "cat?.gif", "Seaside.jpg"};
    QTest::newRow("capitals find lower case") << "SEA" << QStringList{"sea.old.png", "Seaside.jpg"};
    QTest::newRow("anywhere in the base name") << "lida" << QStringList{"Holiday.jpg"};
    // The base name of sea.old.png ends at its first dot, leaving "sea" to search.
    QTest::newRow("not after the first dot") << "old" << QStringList{};
    QTest::newRow("suffix is not searched") << "jpg" << QStringList{};
    QTest::newRow("asterisk is any run") << "h*y" << QStringList{"Holiday.jpg"};
    // The pattern may match anywhere and in any case: "sea" in the one name, "Sea" in the other.
    QTest::newRow("question mark is one character") << "s?a" << QStringList{"sea.old.png", "Seaside.jpg"};
    // The question mark in the file's own name is the one character the wildcard needs.
    QTest::newRow("question mark needs a character") << "cat?" << QStringList{"cat?.gif"};
    QTest::newRow("nothing matches") << "zebra" << QStringList{};
}

void TestImageLibraryModel::filter()
{
    QFETCH(QString, text);
    QFETCH(QStringList, kept);
    ImageLibraryModel model;
    QStringList paths;
    for (const char *name : {"Holiday.jpg", "sea.old.png", "cat?.gif", "Seaside.jpg"})
        paths << QStringLiteral("/pictures/") + name;
    model.setFiles(paths);
    ProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.setFilterText(text);
    QStringList shown;
    // Reads the rows through the proxy, so the comparison covers their order as well as which are
    // left.
    for (int row = 0; row < proxy.rowCount(); ++row)
        shown << QFileInfo(proxy.index(row, 0).data().toString()).fileName();
    QCOMPARE(shown, kept);
}

// The models and QImage work without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestImageLibraryModel)
#include "tst_imagelibrarymodel.moc"
