/*
 * Checks how a document changes its root picture: turning, mirroring, resizing, replacing,
 * filtering and swapping it for a collage. The tests that need a picture build their own fixture,
 * run an operation and then compare the places that must agree: the root's "Image" and
 * "Resolution" values, the scene's root item and the arguments of the resized signal. Pictures of
 * four coloured quadrants let the corner pixels alone show which way a picture was turned or cut.
 * Spies are created after the setup calls, so only the operation under test is counted.
 */
#include "app/collagecatalogue.h"
#include "canvas/layers/graphicscollagelayer.h"
#include "canvas/renderengine.h"
#include "document/graphicsobject.h"
#include "document/graphicsrootitem.h"
#include "document/items/graphicsimageitem.h"
#include "uilib/windows/cdialog.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cdialogmessage.h"

#include "../editorthemedtest.h"
#include "documentfixture.h"

#include <QPainter>
#include <QSignalSpy>

namespace {

const QLatin1String KeyImage("Image");

// Four quadrants of distinct colours, so that every mirror and turn shows.
QImage quadrants(const QSize &size)
{
    // A QImage made from a size starts with undefined pixels, so the four fills must cover all of
    // it. The right and bottom fills take the remainder rather than w and h again: a width of 5
    // gives 2 + 3, with no column left over.
    QImage image(size, QImage::Format_ARGB32);
    QPainter painter(&image);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::green);
    painter.fillRect(0, h, w, size.height() - h, Qt::blue);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
    return image;
}

// The colours at the top-left, top-right, bottom-left and bottom-right corners.
QList<QColor> corners(const QImage &image)
{
    // The last pixel lies one short of the size, (399, 299) for 400 x 300. The image must not be
    // null, or the positions become -1.
    const int r = image.width() - 1;
    const int b = image.height() - 1;
    return {image.pixelColor(0, 0), image.pixelColor(r, 0), image.pixelColor(0, b), image.pixelColor(r, b)};
}

// Needs a document that has a root; nothingWithoutRoot therefore checks rootObject() directly.
QImage rootImage(Document &document)
{
    return document.rootObject()->valueAs<QImage>(KeyImage);
}

// Every box shown is recorded and closed unanswered.
struct BoxRecorder
{
    // The handler is set on the CDialog class and captures this recorder's address. Keep one
    // recorder at a time, because the destructor of either would clear the handler for both.
    BoxRecorder()
    {
        CDialog::setExecAnswer([this](CDialog *dialog) {
            auto *box = qobject_cast<CDialogMessage *>(dialog);
            // A dialog that is not a CDialogMessage still adds an empty entry, so the size of
            // texts counts each dialog that reached the handler.
            texts.append(box ? box->messageLabel()->text() : QString());
            return 0;
        });
    }
    // The lambda points at this object and must not outlive it.
    ~BoxRecorder() { CDialog::setExecAnswer(nullptr); }
    QStringList texts;
};

} // namespace

class TestDocumentRootImage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void rotate_data();
    void rotate();
    void flip_data();
    void flip();
    void flipWithoutFlagsKeepsTheValue();
    void resize_data();
    void resize();
    void resizeKeepsTransparency();
    void setItemImage();
    void failedFilterKeepsThePicture();
    void nullPictureKeepsThePicture();
    void collageChangeAndBack();
    void nothingWithoutRoot();
};

void TestDocumentRootImage::initTestCase()
{
    qRegisterMetaType<QSize>();
}

void TestDocumentRootImage::rotate_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QSize>("size");
    // The colours follow the order of corners(): top-left, top-right, bottom-left, bottom-right.
    QTest::addColumn<QList<QColor>>("expected");

    const QColor r(Qt::red), g(Qt::green), b(Qt::blue), y(Qt::yellow);
    // Positive degrees turn clockwise. The source corners are r, g, b, y; a right turn moves
    // bottom-left to top-left, top-left to top-right, bottom-right to bottom-left and top-right to
    // bottom-right, which gives b, r, y, g.
    QTest::newRow("right") << 90.0 << QSize(300, 400) << QList<QColor>{b, r, y, g};
    QTest::newRow("left") << -90.0 << QSize(300, 400) << QList<QColor>{g, y, r, b};
    // A half turn swaps the diagonal corners and keeps the size at 400 x 300.
    QTest::newRow("half turn") << 180.0 << QSize(400, 300) << QList<QColor>{y, b, g, r};
}

void TestDocumentRootImage::rotate()
{
    QFETCH(double, degrees);
    QFETCH(QSize, size);
    QFETCH(QList<QColor>, expected);

    DocumentFixture f;
    f.document.openImage(QStringLiteral("/pictures/a.png"), quadrants(QSize(400, 300)), false);
    // Created after openImage, so that a signal from opening the picture cannot add to the count.
    QSignalSpy resized(&f.document, &Document::resized);
    f.document.rotateImage(degrees);

    const QImage image = rootImage(f.document);
    QCOMPARE(image.size(), size);
    QCOMPARE(corners(image), expected);
    QCOMPARE(f.document.rootObject()->valueAs<QSize>(QLatin1String("Resolution")), size);
    QCOMPARE(resized.count(), 1);
    QCOMPARE(resized.at(0).at(0).toSize(), size);
    // The second argument is the flag that resizeImage passes on as fitView; a rotation reports
    // false.
    QCOMPARE(resized.at(0).at(1).toBool(), false);
    // The canvas follows: the picture's item and the scene take the new shape.
    QCOMPARE(f.scene()->rootItem()->rect(), QRectF(QPointF(0, 0), QSizeF(size)));
    QVERIFY(f.scene()->sceneRect().contains(QRectF(QPointF(0, 0), QSizeF(size))));
    // The scene may exceed the picture by less than 2 percent: under 306 for a width of 300. A
    // scene still holding the old width of 400 would fail here after a quarter turn.
    QVERIFY(f.scene()->sceneRect().width() < size.width() * 1.02);
}

void TestDocumentRootImage::flip_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QList<QColor>>("expected");

    const QColor r(Qt::red), g(Qt::green), b(Qt::blue), y(Qt::yellow);
    // Mirroring left to right swaps the colours within each row: r, g becomes g, r and b, y
    // becomes y, b.
    QTest::newRow("horizontal") << true << false << QList<QColor>{g, r, y, b};
    QTest::newRow("vertical") << false << true << QList<QColor>{b, y, r, g};
    // Both mirrors together give the same corners as the half turn in rotate_data.
    QTest::newRow("both") << true << true << QList<QColor>{y, b, g, r};
}

void TestDocumentRootImage::flip()
{
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    QFETCH(QList<QColor>, expected);

    DocumentFixture f;
    f.document.openImage(QStringLiteral("/pictures/a.png"), quadrants(QSize(400, 300)), false);
    QSignalSpy resized(&f.document, &Document::resized);
    f.document.flipImage(horizontal, vertical);
    QCOMPARE(corners(rootImage(f.document)), expected);
    QCOMPARE(rootImage(f.document).size(), QSize(400, 300));
    // One call gives one signal, also when both directions are asked for.
    QCOMPARE(resized.count(), 1);
    QCOMPARE(resized.at(0).at(1).toBool(), false);

    // Flipping is its own inverse.
    f.document.flipImage(horizontal, vertical);
    // Compares whole pictures, so pixels between the corners count too.
    QCOMPARE(rootImage(f.document), quadrants(QSize(400, 300)));
}

void TestDocumentRootImage::flipWithoutFlagsKeepsTheValue()
{
    DocumentFixture f;
    // The fixture already has a root picture without openImage, so its root can be watched at
    // once.
    QSignalSpy changed(f.document.rootObject(), &DocObject::valueChanged);
    QSignalSpy resized(&f.document, &Document::resized);
    f.document.flipImage(false, false);
    // Other values of the root may be written here; only a write to "Image" is ruled out.
    for (const QList<QVariant> &args : qAsConst(changed))
        QVERIFY(args.at(0).value<QLatin1String>() != KeyImage);
    // The signal still comes once although the picture did not change, so listeners cannot take it
    // as proof of a new size.
    QCOMPARE(resized.count(), 1);
}

void TestDocumentRootImage::resize_data()
{
    // The source rectangle is in pixels of the old picture: that part is cut out and then
    // stretched to the given size.
    QTest::addColumn<QRect>("source");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("fitView");
    QTest::addColumn<QList<QColor>>("expected");

    const QColor r(Qt::red), g(Qt::green), b(Qt::blue), y(Qt::yellow);
    // Width doubles while height halves, so the aspect ratio is not kept. The whole picture is the
    // source, and the corners stay in their places.
    QTest::newRow("scale only") << QRect(0, 0, 400, 300) << QSize(800, 150) << false << QList<QColor>{r, g, b, y};
    // The rectangle starts at (200, 150) and covers exactly the yellow quadrant, so all four
    // corners must be yellow.
    QTest::newRow("crop to a quadrant and scale") << QRect(200, 150, 200, 150) << QSize(100, 100) << true
                                                  << QList<QColor>{y, y, y, y};
    // Columns 200 to 399 hold green above yellow; stretched back to 400 x 300, both top corners
    // are green and both bottom ones yellow.
    QTest::newRow("crop the right half") << QRect(200, 0, 200, 300) << QSize(400, 300) << false
                                         << QList<QColor>{g, g, y, y};
}

void TestDocumentRootImage::resize()
{
    QFETCH(QRect, source);
    QFETCH(QSize, size);
    QFETCH(bool, fitView);
    QFETCH(QList<QColor>, expected);

    DocumentFixture f;
    f.document.openImage(QStringLiteral("/pictures/a.png"), quadrants(QSize(400, 300)), false);
    QSignalSpy resized(&f.document, &Document::resized);
    f.document.resizeImage(size, source, fitView);

    const QImage image = rootImage(f.document);
    QCOMPARE(image.size(), size);
    QCOMPARE(corners(image), expected);
    QCOMPARE(f.document.rootObject()->valueAs<QSize>(QLatin1String("Resolution")), size);
    QCOMPARE(f.scene()->rootItem()->rect().size(), QSizeF(size));
    QCOMPARE(resized.count(), 1);
    // The flag given to resizeImage must reach the signal unchanged, which is why the rows use
    // both values.
    QCOMPARE(resized.at(0).at(1).toBool(), fitView);
}

void TestDocumentRootImage::resizeKeepsTransparency()
{
    DocumentFixture f;
    QImage picture(200, 100, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // The temporary painter ends with this statement, so painting is finished before the picture
    // is handed to the document. The left 100 columns stay transparent.
    QPainter(&picture).fillRect(100, 0, 100, 100, Qt::red);
    f.document.openImage(QStringLiteral("/pictures/a.png"), picture, false);

    // Four source columns become one, which puts the edge between clear and red at x = 25. The
    // samples at 5 and 45 lie far from it, where smoothing cannot mix the two halves.
    f.document.resizeImage(QSize(50, 50), QRect(0, 0, 200, 100), false);
    const QImage image = rootImage(f.document);
    QCOMPARE(image.pixelColor(5, 25).alpha(), 0);
    QCOMPARE(image.pixelColor(45, 25), QColor(Qt::red));

    // A size no picture can have leaves the picture as it was.
    f.document.resizeImage(QSize(0, 50), QRect(0, 0, 50, 50), false);
    QCOMPARE(rootImage(f.document).size(), QSize(50, 50));
}

// The same call has three outcomes: for the root item it replaces the document's picture and size,
// for an added item only that item's picture, and for a null item it does nothing.
void TestDocumentRootImage::setItemImage()
{
    DocumentFixture f;
    QSignalSpy resized(&f.document, &Document::resized);
    QImage crop(120, 80, QImage::Format_ARGB32);
    crop.fill(Qt::green);

    f.document.setItemImage(f.scene()->rootItem(), crop);
    QCOMPARE(rootImage(f.document), crop);
    QCOMPARE(resized.count(), 1);
    QCOMPARE(resized.at(0).at(0).toSize(), QSize(120, 80));
    // Replacing the root picture this way reports true, unlike a rotation or a flip.
    QCOMPARE(resized.at(0).at(1).toBool(), true);

    QImage small(10, 10, QImage::Format_ARGB32);
    small.fill(Qt::blue);
    GraphicsItem *item = f.document.addImageItem(small, Enums::Clipboard, QString());
    f.document.setItemImage(item, crop);
    QCOMPARE(item->object()->valueAs<QImage>(KeyImage), crop);
    // Still the one signal from the root item: a new picture on an added item does not resize the
    // document.
    QCOMPARE(resized.count(), 1);

    // The small picture differs from the crop in size and colour, so a null item mistaken for the
    // root would show in the next check.
    f.document.setItemImage(nullptr, small);
    QCOMPARE(rootImage(f.document), crop);
}

void TestDocumentRootImage::failedFilterKeepsThePicture()
{
    DocumentFixture f;
    const QImage before = rootImage(f.document);
    QSignalSpy changed(f.document.rootObject(), &DocObject::valueChanged);
    // Must exist before applyFilter, because the failure brings up a message box and the recorder
    // is what answers it.
    BoxRecorder boxes;

    // No filter engine runs in this process: the pass gives nothing.
    GraphicsObject preset(GraphicsObject::Filter, QStringLiteral("Sepia"));
    preset.setValue(QLatin1String("Shader_Name"), QStringLiteral("shader"));
    QVERIFY(!f.document.applyFilter(&preset));
    QCOMPARE(rootImage(f.document), before);
    // Stricter than comparing the picture: no value of the root may be written at all when the
    // pass fails.
    QCOMPARE(changed.count(), 0);
    // The preset holds the picture under "Original" even though the filter gave no result.
    QCOMPARE(preset.valueAs<QImage>(QLatin1String("Original")), before);
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts.first().contains(QStringLiteral("Не удалось применить фильтр.")));
}

void TestDocumentRootImage::nullPictureKeepsThePicture()
{
    DocumentFixture f;
    const QImage before = rootImage(f.document);
    QSignalSpy resized(&f.document, &Document::resized);
    // A null image is refused as a whole: picture, resolution, item rectangle and signal count
    // must all stay as they were.
    f.document.setRootImage(QImage(), false);
    QCOMPARE(rootImage(f.document), before);
    QCOMPARE(f.document.rootObject()->valueAs<QSize>(QLatin1String("Resolution")), before.size());
    QCOMPARE(f.scene()->rootItem()->rect(), QRectF(before.rect()));
    QCOMPARE(resized.count(), 0);
}

void TestDocumentRootImage::collageChangeAndBack()
{
    DocumentFixture f;
    f.document.openImage(QStringLiteral("/pictures/a.png"), quadrants(QSize(400, 300)), false);
    auto *layer = new GraphicsCollageLayer;
    f.document.setCollageLayer(layer);
    QCOMPARE(f.scene()->collageLayer(), layer);
    // Created after the layer is attached, so that only changes of the setting are counted.
    QSignalSpy resized(&f.document, &Document::resized);

    const QList<Collage::Setting> settings = CollageCatalogue::collageSettings();
    // Needs at least four catalogue entries. The canvas size is overwritten below so that the
    // expected numbers do not depend on the catalogue.
    Collage::Setting collage = settings.at(3);
    collage.canvasSize = QSize(1000, 600);
    // The setting is made on the layer and the document follows: the root item hides, "Resolution"
    // takes the canvas size and resized is emitted.
    layer->setSetting(collage);
    QVERIFY(!f.scene()->rootItem()->isVisible());
    QVERIFY(layer->isVisible());
    QCOMPARE(f.document.rootObject()->valueAs<QSize>(QLatin1String("Resolution")), QSize(1000, 600));
    // The root item takes the canvas size even while it is hidden.
    QCOMPARE(f.scene()->rootItem()->rect().size(), QSizeF(1000, 600));
    QCOMPARE(resized.count(), 1);
    QCOMPARE(resized.at(0).at(1).toBool(), true);

    // No collage: the picture's own size again, and the layer keeps the picture.
    layer->setSetting(settings.first());
    QVERIFY(f.scene()->rootItem()->isVisible());
    QVERIFY(!layer->isVisible());
    QCOMPARE(f.document.rootObject()->valueAs<QSize>(QLatin1String("Resolution")), QSize(400, 300));
    QCOMPARE(f.scene()->rootItem()->rect().size(), QSizeF(400, 300));
    QCOMPARE(layer->rootPixmap().size(), QSize(400, 300));
    // (10, 10) lies in the red quadrant, which covers the first 200 x 150 pixels.
    QCOMPARE(layer->rootPixmap().toImage().pixelColor(10, 10), QColor(Qt::red));
    QCOMPARE(resized.count(), 2);
    QCOMPARE(resized.last().at(0).toSize(), QSize(400, 300));
    QCOMPARE(resized.last().at(1).toBool(), true);

    // Leaving the collage tool with a template chosen.
    layer->setSetting(collage);
    // Ends the collage without choosing the first setting again; the layer must hide and the
    // picture's own 400 x 300 must return.
    f.document.showRootImage();
    QVERIFY(f.scene()->rootItem()->isVisible());
    QVERIFY(!layer->isVisible());
    QCOMPARE(f.scene()->rootItem()->rect().size(), QSizeF(400, 300));
    // Only the last signal is examined, since choosing the collage again may have sent its own
    // before it.
    QCOMPARE(resized.last().at(0).toSize(), QSize(400, 300));
    QCOMPARE(resized.last().at(1).toBool(), true);
}

void TestDocumentRootImage::nothingWithoutRoot()
{
    // Built without the fixture, this document has no root. Every call below must return without
    // using the null root and without emitting resized.
    Document document;
    QSignalSpy resized(&document, &Document::resized);
    document.rotateImage(90);
    document.flipImage(true, false);
    document.resizeImage(QSize(10, 10), QRect(0, 0, 10, 10), true);
    // Even a valid picture does not create a root, as the last check of this test confirms.
    document.setRootImage(QImage(5, 5, QImage::Format_ARGB32), true);
    document.showRootImage();
    GraphicsObject preset(GraphicsObject::Filter);
    QVERIFY(!document.applyFilter(&preset));
    QCOMPARE(resized.count(), 0);
    QVERIFY(!document.rootObject());
}

// The Q_OBJECT class is defined in this source file, so the moc output has to be included after
// it; without that its meta-object code would be missing at link time.
EDITOR_THEMED_TEST_MAIN(TestDocumentRootImage)
#include "tst_documentrootimage.moc"
