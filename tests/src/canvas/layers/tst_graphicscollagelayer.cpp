/*
 * Checks the collage layer on its own scene and, at the end, inside a whole document. The
 * templates come from the catalogue and are picked by the base name of their preview; the cell
 * pictures are files that initTestCase() writes once for all tests. Most tests apply a setting,
 * fill cells by index, then read the cells' state or emit the signals of a cell's picture in place
 * of the pointer. Requests from cells are expected to leave the layer as signals, without the
 * layer acting on them.
 */
#include "app/application.h"
#include "app/collagecatalogue.h"
#include "canvas/collage/clipshape.h"
#include "canvas/collage/collagecellgeometry.h"
#include "canvas/collage/collageitem.h"
#include "canvas/collage/graphicspath.h"
#include "canvas/collage/pixmapshape.h"
#include "canvas/graphicsviewzoom.h"
#include "canvas/layers/graphicscollagelayer.h"
#include "canvas/renderengine.h"
#include "document/graphicsrootitem.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

#include "../collage/collagetestpictures.h"
#include "../../document/documentfixture.h"

#include <QFileInfo>
#include <QGraphicsView>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Looks a template up by the base name of its preview, such as "collage_07". An unknown name gives
// a default-made setting rather than a failure, so a misspelt name shows up only in later checks.
Collage::Setting setting(const QString &name)
{
    for (const Collage::Setting &s : CollageCatalogue::collageSettings()) {
        if (QFileInfo(s.preview).baseName() == name)
            return s;
    }
    return Collage::Setting();
}

QString nameOf(const Collage::Setting &s)
{
    return QFileInfo(s.preview).baseName();
}

// Six colours for the generated pictures; initTestCase() goes through them modulo 6.
const QColor kPalette[] = {QColor(40, 110, 200), QColor(220, 80, 60),  QColor(60, 170, 90),
                           QColor(230, 180, 40), QColor(140, 70, 190), QColor(30, 160, 170)};

// A layer on a bare editor scene.
struct Layer
{
    Layer()
    {
        layer = new GraphicsCollageLayer;
        scene.addItem(layer);
    }

    // Renders the canvas at a tenth of its size onto white.
    QImage render(const QSize &canvas)
    {
        // QSize rounds when divided: a 3264 canvas gives 326 pixels, so a scene point divided by
        // 10 is right to within a pixel.
        QImage image(canvas / 10, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.render(&painter, QRectF(image.rect()), QRectF(QPointF(0, 0), QSizeF(canvas)));
        return image;
    }

    RenderEngine scene;
    GraphicsCollageLayer *layer = nullptr;
};

} // namespace

class TestGraphicsCollageLayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void templatesLayOut_data();
    void templatesLayOut();
    void fewerCellsKeepTheirPictures();
    void noCollageKeepsTheOutlines();
    void frame_data();
    void frame();
    void framePicturesKeepTheirPen();
    void hoverOutline();
    void hoverThroughTheView();
    void deleteHoveredImage();
    void rootPicture();
    void cellRequestsLeaveAsSignals();
    void indicesOutsideTheCellsAreIgnored();
    void everyTemplateFilled_data();
    void everyTemplateFilled();

private:
    QString file(int i) const { return m_dir.filePath(QStringLiteral("%1.png").arg(i)); }
    // Holds 0.png to 14.png, which the cells load by path. The folder goes away with the test
    // object.
    QTemporaryDir m_dir;
};

void TestGraphicsCollageLayer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (int i = 0; i < 15; ++i) {
        // Landscape, portrait and square take turns, so neighbouring cells get pictures of
        // different proportions.
        const QSize size = i % 3 == 0 ? QSize(900, 600) : i % 3 == 1 ? QSize(500, 800) : QSize(700, 700);
        const QColor from = kPalette[i % 6];
        // Two palette steps on and darkened, so that the two colours of a picture differ: picture
        // 4 goes from entry 4 to entry 0.
        const QColor to = kPalette[(i + 2) % 6].darker(140);
        QVERIFY(collagePicture(size, from, to).save(file(i)));
    }
}

void TestGraphicsCollageLayer::templatesLayOut_data()
{
    QTest::addColumn<Collage::Setting>("setting");
    const QList<Collage::Setting> all = CollageCatalogue::collageSettings();
    // Starts at 1, so the first catalogue entry gets no row. The rows are named after the
    // template, which makes a failure point to it.
    for (int i = 1; i < all.size(); ++i)
        QTest::newRow(qPrintable(nameOf(all.at(i)))) << all.at(i);
}

void TestGraphicsCollageLayer::templatesLayOut()
{
    QFETCH(Collage::Setting, setting);

    Layer f;
    QSignalSpy changed(f.layer, &GraphicsCollageLayer::settingChanged);
    f.layer->setSetting(setting);
    // One call must give one signal, which carries the new setting.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<Collage::Setting>().preview, setting.preview);
    QCOMPARE(f.layer->rect(), QRectF(QPointF(0, 0), QSizeF(setting.canvasSize)));
    QCOMPARE(f.layer->cellCount(), setting.cellCount);

    // The expected outlines come from the geometry builder, given the same name and canvas size,
    // and not from numbers written here.
    const auto geometry = Collage::buildCellGeometry(nameOf(setting), QSizeF(setting.canvasSize));
    for (int j = 0; j < setting.cellCount; ++j) {
        CollageItem *cell = f.layer->cell(j);
        const QPainterPath path = geometry.value(j).path;
        // A cell's origin is the top-left corner of its outline. The outline and the icon centre
        // are therefore shifted back by that corner: an outline starting at (1632, 0) puts the
        // cell there, and its own path starts at (0, 0).
        const QPointF topLeft = path.boundingRect().topLeft();
        QCOMPARE(cell->index(), j);
        QCOMPARE(cell->pos(), topLeft);
        // Templates may list fewer values than cells; a missing rotation counts as 0 and a missing
        // z value as 2.
        QCOMPARE(cell->rotation(), setting.rotations.value(j, 0));
        QCOMPARE(cell->zValue(), double(setting.zValues.value(j, 2)));
        QCOMPARE(cell->clip()->path(), path.translated(-topLeft));
        QCOMPARE(cell->picture()->iconCenter(), geometry.value(j).iconCenter - topLeft);
        QCOMPARE(cell->pen(), f.layer->pen());
    }

    // The template's own pictures: the tape above the cells, the post below them.
    const QList<QGraphicsItem *> children = f.layer->childItems();
    int above = 0;
    int below = 0;
    for (QGraphicsItem *child : children) {
        auto *picture = dynamic_cast<QGraphicsPixmapItem *>(child);
        // Leaves out the shapes that hold cell pictures and the hidden items, so only the
        // template's own visible pictures are counted.
        if (!picture || dynamic_cast<PixmapShape *>(child) || !picture->isVisible())
            continue;
        // The foreground has the cell count as its z value, 4 for a template of four cells; the
        // background has -1.
        if (picture->zValue() == setting.cellCount) {
            ++above;
            QCOMPARE(QRectF(picture->pos(), QSizeF(picture->pixmap().size())), QRectF(setting.foregroundRect.toRect()));
        } else if (picture->zValue() == -1) {
            ++below;
            QCOMPARE(QRectF(picture->pos(), QSizeF(picture->pixmap().size())), QRectF(setting.backgroundRect.toRect()));
        }
    }
    // A template without such an image must show none at that depth, so a picture left over from
    // another template would fail here.
    QCOMPARE(above, setting.foregroundImage.isEmpty() ? 0 : 1);
    QCOMPARE(below, setting.backgroundImage.isEmpty() ? 0 : 1);
}

void TestGraphicsCollageLayer::fewerCellsKeepTheirPictures()
{
    Layer f;
    f.layer->setSetting(setting("collage_07"));
    // A QPointer turns null when its object is deleted, which shows later which cells the smaller
    // template destroyed.
    QList<QPointer<CollageItem>> cells;
    for (int j = 0; j < 15; ++j) {
        f.layer->setCellImage(j, file(j));
        cells.append(f.layer->cell(j));
        QVERIFY(cells.last()->hasPixmap());
    }

    f.layer->setSetting(setting("collage_01"));
    QCOMPARE(f.layer->cellCount(), 4);
    for (int j = 0; j < 15; ++j)
        QCOMPARE(cells.at(j).isNull(), j >= 4);
    for (int j = 0; j < 4; ++j) {
        QVERIFY(cells.at(j)->hasPixmap());
        QCOMPARE(cells.at(j)->imagePath(), file(j));
        // A two by two grid on a 3264 canvas: cell 3 has column 1 and row 1, which puts it at
        // (1632, 1632).
        QCOMPARE(cells.at(j)->pos(), QPointF((j % 2) * 1632, (j / 2) * 1632));
    }

    // The same template again makes no cells and refits the pictures.
    PixmapShape *picture = cells.at(1)->picture();
    const QPointF fitted = picture->pos();
    // Moved away by hand, so that the second setSetting() has something to put right.
    picture->setPos(fitted + QPointF(-100, -100));
    QVERIFY(picture->pos() != fitted);
    f.layer->setSetting(setting("collage_01"));
    QCOMPARE(f.layer->cell(1), cells.at(1).data());
    QCOMPARE(picture->pos(), fitted);
    QCOMPARE(f.layer->cellCount(), 4);
}

void TestGraphicsCollageLayer::noCollageKeepsTheOutlines()
{
    Layer f;
    f.layer->setSetting(setting("collage_05"));
    // Kept for comparison: the default setting leaves one cell and has to reuse this outline.
    const QPainterPath first = f.layer->cell(0)->clip()->path();
    f.layer->setSetting(CollageCatalogue::defaultCollageSetting());
    QCOMPARE(f.layer->cellCount(), 1);
    QCOMPARE(f.layer->cell(0)->clip()->path(), first);
    QCOMPARE(f.layer->rect(), QRectF(0, 0, 3264, 3264));
}

void TestGraphicsCollageLayer::frame_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("drawn");

    QTest::newRow("red, 2") << QColor(Qt::red) << 2 << true;
    // Qt draws a pen of width 0 as a one-pixel line, so a frame of width 0 needs the NoPen style
    // to vanish.
    QTest::newRow("width 0") << QColor(Qt::red) << 0 << false;
    QTest::newRow("transparent") << QColor(0, 0, 0, 0) << 2 << false;
}

void TestGraphicsCollageLayer::frame()
{
    QFETCH(QColor, color);
    QFETCH(int, width);
    QFETCH(bool, drawn);

    Layer f;
    const Collage::Setting tilted = setting("collage_10");
    f.layer->setSetting(tilted);
    for (int j = 0; j < 4; ++j)
        f.layer->setCellImage(j, file(j));
    // Colour and width are set after the cells are filled, so the new pen has to reach cells that
    // already exist.
    f.layer->setColor(color);
    f.layer->setFrameWidth(width);
    QCOMPARE(f.layer->frameColor(), color);
    QCOMPARE(f.layer->frameWidth(), width);

    const QPen pen = f.layer->pen();
    QCOMPARE(pen.style(), drawn ? Qt::SolidLine : Qt::NoPen);
    for (int j = 0; j < 4; ++j)
        QCOMPARE(f.layer->cell(j)->pen(), pen);
    if (drawn) {
        QCOMPARE(pen.width(), width);
        QCOMPARE(pen.color(), color);
        QCOMPARE(pen.capStyle(), Qt::SquareCap);
        QCOMPARE(pen.joinStyle(), Qt::MiterJoin);
    }

    // The top-left corner of collage_10 lies in no cell: the frame colour or nothing.
    const QImage shot = f.render(tilted.canvasSize);
    // Shot pixel (4, 4) is about (40, 40) on the canvas.
    QVERIFY(sameColor(shot.pixelColor(4, 4), drawn ? color : QColor(Qt::white)));
    // The middle of a cell shows its picture either way.
    const QPointF middle = f.layer->cell(0)->mapToScene(f.layer->cell(0)->clip()->boundingRect().center()) / 10;
    // Neither white nor red within 20 a channel, so neither the background nor the frame colour
    // covers the picture.
    QVERIFY(!sameColor(shot.pixelColor(middle.toPoint()), Qt::white, 20));
    QVERIFY(!sameColor(shot.pixelColor(middle.toPoint()), Qt::red, 20));
}

void TestGraphicsCollageLayer::framePicturesKeepTheirPen()
{
    // A new layer has not made its frame pen yet: collage_12 and collage_13
    // keep the pen they find, the others make it from colour and width.
    for (const QString &name : {QStringLiteral("collage_12"), QStringLiteral("collage_13")}) {
        // A fresh layer for each name, since the pen is unmade only until some other template or a
        // frame setter makes it.
        Layer f;
        f.layer->setSetting(setting(name));
        // A default QPen is 1 wide, so the width of 2 checked below proves that the pen was made
        // in between.
        QCOMPARE(f.layer->pen(), QPen());
        QCOMPARE(f.layer->cell(1)->pen(), QPen());
        f.layer->setSetting(setting("collage_05"));
        QCOMPARE(f.layer->pen().width(), 2);
        QCOMPARE(f.layer->cell(1)->pen().width(), 2);
    }
    Layer f;
    f.layer->setSetting(setting("collage_01"));
    f.layer->setColor(Qt::blue);
    f.layer->setFrameWidth(7);
    // Here the setters made the pen before the template came, so the pen that collage_13 finds and
    // keeps is the blue one of width 7.
    f.layer->setSetting(setting("collage_13"));
    QCOMPARE(f.layer->cell(6)->pen().color(), QColor(Qt::blue));
    QCOMPARE(f.layer->cell(6)->pen().width(), 7);
}

void TestGraphicsCollageLayer::hoverOutline()
{
    Layer f;
    const Collage::Setting tilted = setting("collage_10");
    f.layer->setSetting(tilted);
    GraphicsPath *outline = f.layer->hoverOutline();
    QCOMPARE(outline->zValue(), 20.0);
    QCOMPARE(outline->pen().width(), 10);
    // An alpha of 64 is about a quarter, so the picture shows through the outline's fill.
    QCOMPARE(outline->brush().color().alpha(), 64);
    QVERIFY(!outline->isVisible());

    // Emitting the picture's signal stands in for the pointer and needs no view;
    // hoverThroughTheView() covers the real way.
    emit f.layer->cell(3)->picture()->hoverEnter();
    QCOMPARE(f.layer->hoverIndex(), 3);
    QVERIFY(outline->isVisible());
    QCOMPARE(outline->rotation(), -32.68);
    // Exactly over the turned cell.
    QCOMPARE(outline->sceneTransform(), f.layer->cell(3)->sceneTransform());
    QCOMPARE(outline->path(), f.layer->cell(3)->clip()->path());

    emit f.layer->cell(2)->picture()->hoverEnter();
    QCOMPARE(f.layer->hoverIndex(), 2);
    QCOMPARE(outline->rotation(), -10.56);
    // When the pointer crosses between cells, the leave of the old cell may come after the enter
    // of the new one. A leave from a cell that is no longer the hovered one must change nothing.
    emit f.layer->cell(3)->picture()->hoverLeave();
    QCOMPARE(f.layer->hoverIndex(), 2);
    QVERIFY(outline->isVisible());

    // A new template keeps the hover index.
    f.layer->setSetting(tilted);
    QCOMPARE(f.layer->hoverIndex(), 2);
    // The leave of the hovered cell resets the whole state: index -1, outline hidden, its path
    // empty and its rotation back to 0.
    emit f.layer->cell(2)->picture()->hoverLeave();
    QCOMPARE(f.layer->hoverIndex(), -1);
    QVERIFY(!outline->isVisible());
    QVERIFY(outline->path().isEmpty());
    QCOMPARE(outline->rotation(), 0.0);
}

void TestGraphicsCollageLayer::hoverThroughTheView()
{
    Layer f;
    f.layer->setSetting(setting("collage_01"));
    // Only cell 3 gets a picture, so the loop below meets one empty and one filled cell.
    f.layer->setCellImage(3, file(3));
    QGraphicsView view(&f.scene);
    view.resize(700, 700);
    view.fitInView(f.layer, Qt::KeepAspectRatio);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // Over an empty cell and then over a picture: the cell under the pointer either way.
    for (int j : {1, 3}) {
        // The cells are 1632 wide, so (800, 800) is close to the middle of each.
        const QPoint p = view.mapFromScene(f.layer->cell(j)->mapToScene(QPointF(800, 800)));
        QMouseEvent move(QEvent::MouseMove, p, view.viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // Sent to the viewport, where a QGraphicsView takes its mouse events. The check then
        // polls, as the hover may arrive a little later.
        QApplication::sendEvent(view.viewport(), &move);
        QTRY_COMPARE(f.layer->hoverIndex(), j);
    }
}

void TestGraphicsCollageLayer::deleteHoveredImage()
{
    Layer f;
    f.layer->setSetting(setting("collage_01"));
    f.layer->setCellImage(2, file(2));
    QSignalSpy deleted(f.layer, &GraphicsCollageLayer::deletedImage);

    // Two cases that must stay silent: no cell hovered at all, and a hovered cell without a
    // picture.
    f.layer->deleteHoveredImage();
    emit f.layer->cell(1)->picture()->hoverEnter();
    f.layer->deleteHoveredImage();
    QCOMPARE(deleted.count(), 0);

    emit f.layer->cell(2)->picture()->hoverEnter();
    f.layer->deleteHoveredImage();
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.first(), QVariantList({2, file(2)}));
    // Only the undo step takes the picture out.
    QVERIFY(f.layer->cell(2)->hasPixmap());

    // A hovered cell that a smaller template took away reports nothing.
    emit f.layer->cell(3)->picture()->hoverEnter();
    // The hover index outlives a change of template, so it can point past the last cell;
    // deleteHoveredImage() has to cope with that.
    f.layer->setSetting(setting("collage_12"));
    f.layer->deleteHoveredImage();
    QCOMPARE(deleted.count(), 1);
}

void TestGraphicsCollageLayer::rootPicture()
{
    Layer f;
    const QPixmap first = collagePixmap(QSize(800, 600));
    // Set before any template, the root picture has to wait and then lands in cell 0.
    f.layer->setRootPixmap(first);
    f.layer->setSetting(setting("collage_01"));
    CollageItem *cell = f.layer->cell(0);
    QCOMPARE(cell->imagePath(), QString("root"));
    QCOMPARE(cell->imageName(), QString("root"));
    // Equal cache keys mean the same shared pixmap, not merely one that looks alike.
    QCOMPARE(cell->pixmap().cacheKey(), first.cacheKey());
    // Fitted to its outline once the template laid it out.
    QCOMPARE(cell->picture()->scale(), 1632.0 / 600);

    const QPixmap second = collagePixmap(QSize(400, 300));
    f.layer->updateRootPixmap(second);
    QCOMPARE(cell->pixmap().cacheKey(), second.cacheKey());
    QCOMPARE(f.layer->rootPixmap().cacheKey(), second.cacheKey());

    // Moved to another cell, the picture stays the root one there.
    f.layer->swapCells(0, 2);
    // The root cell is found by its path "root" and not by its index, so the update follows the
    // picture into cell 2.
    f.layer->updateRootPixmap(first);
    QCOMPARE(f.layer->cell(2)->pixmap().cacheKey(), first.cacheKey());
    // The path "root" is not a file: the cell takes the stored root pixmap.
    f.layer->setCellImage(1, "root");
    QCOMPARE(f.layer->cell(1)->pixmap().cacheKey(), first.cacheKey());

    // With no cell named "root", nothing changes.
    Layer g;
    g.layer->setSetting(setting("collage_01"));
    g.layer->setCellImage(0, file(0));
    const qint64 shown = g.layer->cell(0)->pixmap().cacheKey();
    g.layer->updateRootPixmap(second);
    QCOMPARE(g.layer->cell(0)->pixmap().cacheKey(), shown);
    // The pixmap is not even stored when no cell uses it.
    QVERIFY(g.layer->rootPixmap().isNull());
}

void TestGraphicsCollageLayer::cellRequestsLeaveAsSignals()
{
    Layer f;
    f.layer->setSetting(setting("collage_01"));
    QSignalSpy added(f.layer, &GraphicsCollageLayer::addedImage);
    QSignalSpy moved(f.layer, &GraphicsCollageLayer::movedIndex);
    emit f.layer->cell(2)->picture()->addImage(file(1));
    // The signal carries the given index first and the cell's own index second, hence (1, 3). The
    // move of cell 3 onto itself on the next line is dropped.
    emit f.layer->cell(3)->picture()->moveIndex(1);
    emit f.layer->cell(3)->picture()->moveIndex(3);
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.first(), QVariantList({2, file(1)}));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.first(), QVariantList({1, 3}));
    // The layer itself changes nothing.
    QVERIFY(!f.layer->cell(2)->hasPixmap());

    // A picture that cannot be read leaves the cell empty.
    f.layer->setCellImage(2, m_dir.filePath("missing.png"));
    QVERIFY(!f.layer->cell(2)->hasPixmap());
    // The path is kept although no picture could be read from it.
    QCOMPARE(f.layer->cell(2)->imagePath(), m_dir.filePath("missing.png"));
}

void TestGraphicsCollageLayer::indicesOutsideTheCellsAreIgnored()
{
    Layer f;
    f.layer->setSetting(setting("collage_01"));
    f.layer->setCellImage(0, file(0));
    QSignalSpy moved(f.layer, &GraphicsCollageLayer::movedIndex);

    // Valid indices are 0 to 3 here. The calls try one past the end, a negative one and ones far
    // outside, and each must leave cell 0 as it was.
    f.layer->swapCells(0, 4);
    f.layer->swapCells(-1, 0);
    f.layer->setCellImage(7, file(1));
    f.layer->clearCellImage(-3);
    // An index that comes in by a cell's signal is checked too, not only one passed to a method.
    emit f.layer->cell(1)->picture()->moveIndex(12);
    QCOMPARE(moved.count(), 0);
    QCOMPARE(f.layer->cellCount(), 4);
    QCOMPARE(f.layer->cell(0)->imagePath(), file(0));
    QVERIFY(f.layer->cell(0)->hasPixmap());
}

void TestGraphicsCollageLayer::everyTemplateFilled_data()
{
    // Uses the same rows, so both tests run over the same templates.
    templatesLayOut_data();
}

void TestGraphicsCollageLayer::everyTemplateFilled()
{
    QFETCH(Collage::Setting, setting);

    DocumentFixture f(QSize(1200, 800));
    auto *layer = new GraphicsCollageLayer;
    f.document.setCollageLayer(layer);
    // Choosing the tool is what shows the layer and hides the root picture, as checked below.
    f.document.setTool(Enums::Tool::CollageMaker);
    layer->setRootPixmap(collagePixmap(QSize(1200, 800), QColor(250, 170, 60), QColor(120, 40, 110)));
    layer->setSetting(setting);
    // Cell 0 is skipped because it already has the root picture. The files reach up to 14.png,
    // enough for 15 cells.
    for (int j = 1; j < setting.cellCount; ++j)
        layer->setCellImage(j, file(j));
    f.view.resize(1000, 800);
    GraphicsViewZoom zoom(&f.view);
    zoom.fitToView();
    QVERIFY(layer->isVisible());
    QVERIFY(!f.scene()->rootItem()->isVisible());

    QImage shot;
    // The comma expression grabs anew on each try and then tests the result, so the last good grab
    // stays in shot.
    QTRY_VERIFY((shot = f.view.grab().toImage(), !shot.isNull()));
    const QString name = QStringLiteral("collage-%1.png").arg(nameOf(setting));
    // The shot is written next to the test program and replaces one of the same name from an
    // earlier run.
    QVERIFY(shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(name)));

    // Every cell shows a picture, not the placeholder.
    const QColor placeholder = CStyle::current()->color(1015);
    for (int j = 0; j < setting.cellCount; ++j) {
        CollageItem *cell = layer->cell(j);
        QVERIFY(cell->hasPixmap());
        const QPointF middle = cell->clip()->boundingRect().center();
        // Cells with a hole in the middle are left out.
        if (!cell->clip()->path().contains(middle))
            continue;
        const QPointF inside = cell->mapToScene(middle);
        // mapFromScene() gives widget coordinates while the grab has device pixels: at a ratio of
        // 2, point (300, 200) is read at (600, 400).
        const QColor seen = shot.pixelColor(f.view.mapFromScene(inside) * f.view.devicePixelRatioF());
        QVERIFY2(!sameColor(seen, placeholder, 3), qPrintable(QString("cell %1 %2").arg(j).arg(seen.name())));
    }
}

int main(int argc, char **argv)
{
    // Made before the test object and its pictures, since QPixmap and widgets need a running
    // application object.
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TestGraphicsCollageLayer"));
    TestGraphicsCollageLayer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_graphicscollagelayer.moc"
