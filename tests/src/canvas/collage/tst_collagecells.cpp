/*
 * Drives collage cells through synthetic mouse, wheel and drag events and checks how they fit,
 * pan, zoom, swap and paint pictures. Each test builds its own Cells fixture, so pictures and
 * positions don't carry over from one data row to the next. Events are sent synchronously, which
 * lets a test compare positions and signal counts on the very next line. Two things outlive a
 * fixture: the temporary directory, filled in initTestCase before the other tests run, and the
 * drag runner set on PixmapShape, which has to be taken out again after use.
 */
#include "app/application.h"
#include "app/mimepayloads.h"
#include "canvas/collage/clipshape.h"
#include "canvas/collage/collageitem.h"
#include "canvas/collage/graphicspath.h"
#include "canvas/collage/pixmapshape.h"
#include "canvas/renderengine.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

#include "collagetestpictures.h"

#include "../../filedialogshown.h"

#include <QDrag>
#include <QFileDialog>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

namespace {

QPainterPath rectPath(const QRectF &rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

// Two 400 x 400 cells side by side on a view at scale 1.
struct Cells
{
    // With frame and scroll bars gone, the 900 x 450 view shows exactly the 900 x 450 scene
    // rectangle. A viewport pixel then equals a scene unit, and (600, 200) is the middle of cell
    // 1.
    Cells()
    {
        view.setScene(&scene);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setFrameShape(QFrame::NoFrame);
        scene.setSceneRect(QRectF(0, 0, 900, 450));
        view.resize(900, 450);
        for (int i = 0; i < 2; ++i) {
            // addItem hands the cell to the scene, which deletes it; the array holds plain
            // pointers that are valid only as long as the scene is.
            cell[i] = new CollageItem(i);
            scene.addItem(cell[i]);
            // The outline is in scene coordinates and also places the cell: for i = 1 the cell
            // sits at x 400, and its picture's position counts from there.
            cell[i]->setCellPath(rectPath(QRectF(400 * i, 0, 400, 400)));
            cell[i]->setIconCenter(QPointF(400 * i + 200, 200));
        }
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }

    QPoint at(const QPointF &scenePoint) const { return view.mapFromScene(scenePoint); }

    // Sends the event straight to the viewport, where the view turns it into a scene event. A move
    // has no button of its own and reports the held ones in buttons; for a release the callers
    // pass Qt::NoButton there, since nothing is held any more.
    void mouse(QEvent::Type type, const QPointF &scenePoint, Qt::MouseButtons buttons)
    {
        const QPoint p = at(scenePoint);
        QMouseEvent event(type, p, view.viewport()->mapToGlobal(p),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }

    // Drags the data over a scene point and drops it there.
    void drop(QMimeData *mime, const QPointF &scenePoint)
    {
        const QPoint p = at(scenePoint);
        QDragEnterEvent enter(p, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &enter);
        // The move can't be left out: QGraphicsScene looks for the item under the pointer while
        // handling it, and delivers the drop to that item.
        QDragMoveEvent move(p, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        QDropEvent dropped(p, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &dropped);
    }

    // Image and scene rectangle have the same size, so pixel (x, y) shows scene point (x, y). The
    // white fill remains where nothing is painted, which placeholder() relies on.
    QImage render()
    {
        QImage image(900, 450, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.render(&painter, QRectF(image.rect()), scene.sceneRect());
        return image;
    }

    // Declared before the view so that it is destroyed after it, as members go in reverse order
    // and the view points to the scene.
    RenderEngine scene;
    QGraphicsView view;
    CollageItem *cell[2] = {nullptr, nullptr};
};

QColor themeColor(int role)
{
    return CStyle::current()->color(role);
}

int countNear(const QImage &image, const QRect &area, const QColor &color)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += sameColor(image.pixelColor(x, y), color, 10) ? 1 : 0;
    }
    return count;
}

// Sends the event to the picture itself, bypassing the view. The item position depends on the
// picture's current place and scale, so it is worked out anew for each turn. The picture must
// already be in a scene.
void wheel(PixmapShape *picture, const QPointF &scenePoint, int delta)
{
    QGraphicsSceneWheelEvent event(QEvent::GraphicsSceneWheel);
    event.setScenePos(scenePoint);
    event.setPos(picture->mapFromScene(scenePoint));
    event.setDelta(delta);
    event.setOrientation(Qt::Vertical);
    picture->scene()->sendEvent(picture, &event);
}

// Answers the next open-image dialog with the file, or cancels it for an empty path.
class FileDialogAnswer
{
public:
    // The dialog is watched from construction on, so this object has to exist before the click
    // that opens it. asked becomes true even if the dialog is then cancelled.
    explicit FileDialogAnswer(const QString &path)
        : m_shown([this, path](QFileDialog *dialog) {
            asked = true;
            WidgetTest::pickOrCancel(dialog, path);
        })
    {
    }
    bool asked = false;

private:
    WidgetTest::WhenFileDialogShown m_shown;
};

} // namespace

class TestCollageCells : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fitCoversAndCentres_data();
    void fitCoversAndCentres();
    void newOutlineRefits();
    void panningKeepsTheCellCovered_data();
    void panningKeepsTheCellCovered();
    void wheelZoom_data();
    void wheelZoom();
    void leavingTheCellDragsThePicture();
    void drops_data();
    void drops();
    void clickAsksForAPicture_data();
    void clickAsksForAPicture();
    void swapExchangesPicturesAndPaths();
    void placeholder();
    void outlineFollowsThePen();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestCollageCells::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(collagePicture(QSize(60, 40), Qt::red, Qt::yellow).save(file("a.png")));
    // The text reaches the disk at the latest when the QFile is destroyed at the end of this
    // function, before the drop tests use it.
    QFile text(file("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("no picture");
}

void TestCollageCells::fitCoversAndCentres_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("pos");

    // A 400 x 400 cell; the side that would leave a gap decides the scale.
    QTest::newRow("wide") << QSize(1000, 500) << 0.8 << QPointF(-200, 0);
    QTest::newRow("tall") << QSize(500, 1000) << 0.8 << QPointF(0, -200);
    // 100 x 40 needs 4 to fill the width and 10 to fill the height. The larger one wins, giving
    // 1000 x 400, and centring leaves (400 - 1000) / 2 = -300.
    QTest::newRow("small, enlarged") << QSize(100, 40) << 10.0 << QPointF(-300, 0);
    QTest::newRow("same shape") << QSize(800, 800) << 0.5 << QPointF(0, 0);
}

void TestCollageCells::fitCoversAndCentres()
{
    QFETCH(QSize, picture);
    QFETCH(double, scale);
    QFETCH(QPointF, pos);

    Cells f;
    f.cell[1]->setPixmap(collagePixmap(picture));
    PixmapShape *shape = f.cell[1]->picture();
    QCOMPARE(shape->scale(), scale);
    QCOMPARE(shape->minScale(), scale);
    QCOMPARE(shape->pos(), pos);
    // The picture covers the cell and is centred on it.
    const QRectF covered = shape->mapRectToScene(shape->boundingRect());
    QVERIFY(covered.contains(QRectF(400, 0, 400, 400)));
    QCOMPARE(covered.center(), QPointF(600, 200));

    // A null picture empties the cell without a fit.
    f.cell[1]->setPixmap(QPixmap());
    QVERIFY(!f.cell[1]->hasPixmap());
    QCOMPARE(shape->scale(), scale);
}

void TestCollageCells::newOutlineRefits()
{
    Cells f;
    f.cell[0]->setPixmap(collagePixmap(QSize(1000, 500)));
    PixmapShape *shape = f.cell[0]->picture();
    // The old and the new fit both give x -200. Shifting to -350 first shows that the new outline
    // really recentres the picture.
    shape->setPos(-350, 0);
    f.cell[0]->setCellPath(rectPath(QRectF(100, 50, 200, 300)));
    QCOMPARE(f.cell[0]->pos(), QPointF(100, 50));
    // The new cell is 200 x 300: the width asks for 0.2, the height for 0.6. At 0.6 the picture is
    // 600 x 300 and sits at (200 - 600) / 2 = -200.
    QCOMPARE(shape->scale(), 0.6);
    QCOMPARE(shape->pos(), QPointF(-200, 0));
    // An empty outline changes nothing.
    f.cell[0]->setCellPath(QPainterPath());
    QCOMPARE(f.cell[0]->pos(), QPointF(100, 50));
}

void TestCollageCells::panningKeepsTheCellCovered_data()
{
    QTest::addColumn<double>("fromX");
    QTest::addColumn<double>("toX");
    QTest::addColumn<double>("picturesX");

    // A 1000 x 500 picture in cell 0 shows 800 x 400, starting at x -200.
    QTest::newRow("inside") << 200.0 << 300.0 << -100.0;
    // x may run from 400 - 800 = -400 to 0. Here -200 + 380 = 180 is held at 0; in the next row
    // -200 - 380 = -580 is held at -400.
    QTest::newRow("left edge stops at the cell's") << 10.0 << 390.0 << 0.0;
    QTest::newRow("right edge stops at the cell's") << 390.0 << 10.0 << -400.0;
}

void TestCollageCells::panningKeepsTheCellCovered()
{
    QFETCH(double, fromX);
    QFETCH(double, toX);
    QFETCH(double, picturesX);

    Cells f;
    f.cell[0]->setPixmap(collagePixmap(QSize(1000, 500)));
    PixmapShape *shape = f.cell[0]->picture();
    // The pointer stays between 10 and 390, inside the cell, because leaving it would start a drag
    // instead of a pan.
    f.mouse(QEvent::MouseButtonPress, QPointF(fromX, 200), Qt::LeftButton);
    f.mouse(QEvent::MouseMove, QPointF(toX, 150), Qt::LeftButton);
    f.mouse(QEvent::MouseButtonRelease, QPointF(toX, 150), Qt::NoButton);
    // The picture is exactly as high as the cell: it never moves up or down.
    QCOMPARE(shape->pos(), QPointF(picturesX, 0));
}

void TestCollageCells::wheelZoom_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("scale");

    // Cell 0 is 400 x 400.
    QTest::newRow("out stops at the cover scale") << QSize(1000, 500) << -120 << 3 << 0.8;
    // A turn adds 0.1 to the scale and doesn't multiply it: 0.8 becomes 0.9, not 0.88.
    QTest::newRow("in by a tenth") << QSize(1000, 500) << 120 << 1 << 0.9;
    // Zero steps is a marker for one turn in and one turn out, which have to end at the starting
    // scale.
    QTest::newRow("in, out again") << QSize(1000, 500) << 120 << 0 << 0.8;
    // At a tenth per turn, 10 is reached from 0.8 after 92 turns, so the last of the 100 run
    // against the limit.
    QTest::newRow("in stops at 10") << QSize(1000, 500) << 120 << 100 << 10.0;
    // Ten times is not enough to cover: the cover scale wins.
    QTest::newRow("tiny keeps covering") << QSize(20, 20) << 120 << 2 << 20.0;
}

void TestCollageCells::wheelZoom()
{
    QFETCH(QSize, picture);
    QFETCH(int, delta);
    QFETCH(int, steps);
    QFETCH(double, scale);

    Cells f;
    f.cell[0]->setPixmap(collagePixmap(picture));
    PixmapShape *shape = f.cell[0]->picture();
    // Away from the middle of the cell, so that zooming around the middle instead of the pointer
    // would be noticed.
    const QPointF pointer(120, 260);
    if (steps == 0) {
        wheel(shape, pointer, 120);
        wheel(shape, pointer, -120);
    }
    for (int i = 0; i < steps; ++i) {
        // Has to be taken before the turn, which changes the mapping. The check below leaves out
        // turns stopped by the limit and turns outward, where keeping the cell covered may shift
        // the picture.
        const QPointF under = shape->mapFromScene(pointer);
        const double before = shape->scale();
        wheel(shape, pointer, delta);
        // The picture's point under the pointer stays put while zooming in.
        if (delta > 0 && shape->scale() > before)
            QVERIFY(QLineF(shape->mapToScene(under), pointer).length() < 1e-6);
    }
    // Repeated tenths add up rounding errors, hence the fuzzy comparison here and the half pixel
    // of slack in the cover check.
    QVERIFY(qFuzzyCompare(shape->scale(), scale));
    const QRectF covered = shape->mapRectToScene(shape->boundingRect());
    QVERIFY2(covered.adjusted(-0.5, -0.5, 0.5, 0.5).contains(QRectF(0, 0, 400, 400)),
             qPrintable(QString("%1 %2 %3 %4").arg(covered.x()).arg(covered.y()).arg(covered.width()).arg(covered.height())));
}

void TestCollageCells::leavingTheCellDragsThePicture()
{
    Cells f;
    f.cell[0]->setImageName(file("a.png"));
    f.cell[0]->setImagePath(file("a.png"));
    f.cell[0]->setPixmap(collagePixmap(QSize(1000, 500)));
    PixmapShape *shape = f.cell[0]->picture();
    // The signal comes from the cell that receives the drop, so cell 1 is expected to send it and
    // cell 0, the source, to stay silent.
    QSignalSpy moved(f.cell[1], &CollageItem::moveIndex);
    QSignalSpy movedHere(f.cell[0], &CollageItem::moveIndex);

    bool ran = false;
    bool own = false;
    QPointF posDuringDrag;
    QSize dragPixmap;
    CollageItemDragData payload;
    // Takes the place of the blocking drag loop and is called from within the mouse move that
    // leaves the cell. It copies out what the checks need, as nothing here keeps the QDrag or its
    // data alive afterwards.
    PixmapShape::setDragRunner([&](QDrag *drag) {
        ran = true;
        posDuringDrag = shape->pos();
        dragPixmap = drag->pixmap().size();
        payload = decodeCollageItemMime(drag->mimeData());
        own = PixmapShape::isOwnDrag(drag->mimeData());
        // Back onto its own cell first: no move.
        f.drop(drag->mimeData(), QPointF(100, 100));
        f.drop(drag->mimeData(), QPointF(600, 200));
        return Qt::MoveAction;
    });
    f.mouse(QEvent::MouseButtonPress, QPointF(200, 200), Qt::LeftButton);
    f.mouse(QEvent::MouseMove, QPointF(300, 200), Qt::LeftButton);
    // Inside the cell the movement is still a pan: 100 to the right takes x from -200 to -100.
    QCOMPARE(shape->pos(), QPointF(-100, 0));
    // Scene x 500 lies beyond the cell's right edge at 400, so this move starts the drag. Both
    // drops are over when it returns.
    f.mouse(QEvent::MouseMove, QPointF(500, 200), Qt::LeftButton);
    // The runner refers to locals of this function and is stored outside it, so it has to go
    // before they do.
    PixmapShape::setDragRunner(nullptr);

    QVERIFY(ran);
    QVERIFY(own);
    // Back where it was at the press.
    QCOMPARE(posDuringDrag, QPointF(-200, 0));
    QCOMPARE(shape->pos(), QPointF(-200, 0));
    QCOMPARE(dragPixmap, QSize(200, 100));
    QCOMPARE(payload.index, 0);
    QCOMPARE(payload.name, file("a.png"));
    QCOMPARE(payload.path, file("a.png"));
    QCOMPARE(movedHere.count(), 0);
    QCOMPARE(moved.count(), 1);
    // The index of the source cell comes first, then that of the cell dropped on.
    QCOMPARE(moved.first(), QVariantList({0, 1}));
}

void TestCollageCells::drops_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("foreignPayload");
    QTest::addColumn<QString>("added");

    QTest::newRow("picture file") << QStringList{"a.png"} << false << "a.png";
    // The text file comes first, so it has to be passed over without ending the search.
    QTest::newRow("text and picture") << QStringList{"notes.txt", "a.png"} << false << "a.png";
    QTest::newRow("text only") << QStringList{"notes.txt"} << false << "";
    // A cell payload made outside a cell drag of this process moves nothing.
    QTest::newRow("another program's cell payload") << QStringList() << true << "";
    QTest::newRow("picture with a foreign payload") << QStringList{"a.png"} << true << "a.png";
}

void TestCollageCells::drops()
{
    QFETCH(QStringList, files);
    QFETCH(bool, foreignPayload);
    QFETCH(QString, added);

    Cells f;
    // The payload names cell 1 but is dropped on cell 0. The indexes alone would allow a move, so
    // its absence can't be put down to a drop on the payload's own cell.
    QScopedPointer<QMimeData> mime(foreignPayload ? encodeCollageItemMime({1, "x", "x", QPixmap()}) : new QMimeData);
    QList<QUrl> urls;
    for (const QString &name : files)
        urls.append(QUrl::fromLocalFile(file(name)));
    if (!urls.isEmpty())
        mime->setUrls(urls);

    QSignalSpy addedImage(f.cell[0], &CollageItem::addedImage);
    QSignalSpy moved(f.cell[0], &CollageItem::moveIndex);
    f.drop(mime.data(), QPointF(200, 200));
    QCOMPARE(moved.count(), 0);
    QCOMPARE(addedImage.count(), added.isEmpty() ? 0 : 1);
    if (!added.isEmpty())
        QCOMPARE(addedImage.first(), QVariantList({0, file(added)}));
    // The enter and move events before the drop can switch the highlight on; whatever was dropped,
    // it has to be off afterwards.
    QVERIFY(!f.cell[0]->clip()->dragHighlight());
}

void TestCollageCells::clickAsksForAPicture_data()
{
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("asked");

    QTest::newRow("empty cell, chosen") << false << "a.png" << true;
    QTest::newRow("empty cell, cancelled") << false << "" << true;
    // The picture covers its whole cell: a click pans it and asks nothing.
    QTest::newRow("filled cell") << true << "a.png" << false;
}

void TestCollageCells::clickAsksForAPicture()
{
    QFETCH(bool, filled);
    QFETCH(QString, answer);
    QFETCH(bool, asked);

    Cells f;
    // At 4 / 3 the picture becomes 400 x 1200, which still lies under the click near the corner.
    if (filled)
        f.cell[1]->setPixmap(collagePixmap(QSize(300, 900)));
    QSignalSpy addedImage(f.cell[1], &CollageItem::addedImage);
    // An empty answer has to stay an empty path to mean cancel; file("") would give the temporary
    // directory.
    FileDialogAnswer dialog(answer.isEmpty() ? QString() : file(answer));
    // Near a corner of the cell, far from the middle of the picture.
    f.mouse(QEvent::MouseButtonPress, QPointF(780, 380), Qt::LeftButton);
    f.mouse(QEvent::MouseButtonRelease, QPointF(780, 380), Qt::NoButton);
    // Nothing waits here, so the dialog has to be answered before the release has been delivered.
    QCOMPARE(dialog.asked, asked);
    QCOMPARE(addedImage.count(), asked && !answer.isEmpty() ? 1 : 0);
    if (!addedImage.isEmpty())
        QCOMPARE(QDir::cleanPath(addedImage.first().at(1).toString()), QDir::cleanPath(file(answer)));
}

void TestCollageCells::swapExchangesPicturesAndPaths()
{
    Cells f;
    const QPixmap wide = collagePixmap(QSize(1000, 500));
    f.cell[0]->setPixmap(wide);
    f.cell[0]->setImageName("root");
    f.cell[0]->setImagePath("root");
    f.cell[1]->setImageName(file("a.png"));
    f.cell[1]->setImagePath(file("a.png"));
    // Panned away from the fitted x of -200, so that a fresh fit after the swap can be told from a
    // position carried along with the picture.
    f.cell[0]->picture()->setPos(-50, 0);

    f.cell[0]->swapImage(f.cell[1]);
    // Cell 1 had a path and a name but no picture, so cell 0 ends up empty although it takes over
    // both strings.
    QVERIFY(!f.cell[0]->hasPixmap());
    // Equal cache keys mean the same pixmap data, not a scaled or repainted copy.
    QCOMPARE(f.cell[1]->pixmap().cacheKey(), wide.cacheKey());
    // Refitted in its new cell.
    QCOMPARE(f.cell[1]->picture()->pos(), QPointF(-200, 0));
    QCOMPARE(f.cell[0]->imagePath(), file("a.png"));
    QCOMPARE(f.cell[0]->imageName(), file("a.png"));
    QCOMPARE(f.cell[1]->imagePath(), QString("root"));
    QCOMPARE(f.cell[1]->imageName(), QString("root"));
}

void TestCollageCells::placeholder()
{
    Cells f;
    // Cell 1 becomes too small for the dashed line: 120 x 120 leaves 20 inside.
    // Its icon is put outside it, where the cell clips it away.
    f.cell[1]->setCellPath(rectPath(QRectF(500, 100, 120, 120)));
    f.cell[1]->setIconCenter(QPointF(800, 400));
    const QColor fill = themeColor(1015);
    const QColor line = themeColor(1008);

    QImage shot = f.render();
    QVERIFY(sameColor(shot.pixelColor(20, 20), fill));
    QVERIFY(sameColor(shot.pixelColor(380, 120), fill));
    // The dashed line runs 50 pixels inside the outline.
    QVERIFY(countNear(shot, QRect(46, 60, 9, 280), line) > 50);
    // The strip above covers x 46 to 54, on both sides of the line at 50; dashes leave gaps, so it
    // only has a lower limit. This one, x 20 to 39, lies between outline and line and must hold no
    // line colour.
    QCOMPARE(countNear(shot, QRect(20, 60, 20, 280), line), 0);
    QCOMPARE(countNear(shot, QRect(500, 100, 120, 120), line), 0);
    // The add-picture icon, on the cell's icon centre.
    QVERIFY(countNear(shot, QRect(150, 150, 100, 100), fill) < 100 * 100 - 500);
    // Two pixels are left off on each side, 120 - 4 = 116, which keeps blended edge pixels out of
    // the exact count. If each one is fill, neither dashes nor icon were painted there.
    QCOMPARE(countNear(shot, QRect(502, 102, 116, 116), fill), 116 * 116);

    // A drag over the cell shows the accent colour.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(file("a.png"))});
    // Enter and move without a drop leave the drag hanging over cell 0, so the highlight can be
    // rendered before the leave event ends it.
    const QPoint p = f.at(QPointF(100, 100));
    QDragEnterEvent enter(p, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.view.viewport(), &enter);
    QDragMoveEvent move(p, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.view.viewport(), &move);
    QVERIFY(f.cell[0]->clip()->dragHighlight());
    shot = f.render();
    QVERIFY(countNear(shot, QRect(46, 60, 9, 280), themeColor(21)) > 50);
    QDragLeaveEvent leave;
    QApplication::sendEvent(f.view.viewport(), &leave);
    QVERIFY(!f.cell[0]->clip()->dragHighlight());

    // A filled cell shows its picture; with the switch off an empty one shows nothing.
    f.cell[0]->setPixmap(collagePixmap(QSize(400, 400), Qt::green, Qt::green));
    f.scene.setPlaceholdersVisible(false);
    shot = f.render();
    QVERIFY(sameColor(shot.pixelColor(20, 20), Qt::green));
    // White is what render() starts with, so it shows that nothing was painted here.
    QVERIFY(sameColor(shot.pixelColor(560, 110), Qt::white));
    QCOMPARE(countNear(shot, QRect(502, 102, 116, 116), Qt::white), 116 * 116);
}

void TestCollageCells::outlineFollowsThePen()
{
    Cells f;
    f.cell[0]->setPixmap(collagePixmap(QSize(400, 400), Qt::green, Qt::green));
    f.cell[0]->setPen(QPen(QBrush(Qt::red), 6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    QVERIFY(f.cell[0]->outline()->isVisible());
    QCOMPARE(f.cell[0]->outline()->path().boundingRect(), QRectF(0, 0, 400, 400));
    QImage shot = f.render();
    // Drawn over the picture, clipped to nothing: half of it lies inside the cell.
    QVERIFY(sameColor(shot.pixelColor(1, 200), Qt::red));
    // The pen is 6 wide and centred on the outline, so it reaches 3 into the cell: pixel 1 is red,
    // pixel 10 shows the picture.
    QVERIFY(sameColor(shot.pixelColor(10, 200), Qt::green));

    // In Qt a solid pen of width 0 still draws a line one pixel wide, so the outline has to be
    // hidden and not just drawn thinner.
    f.cell[0]->setPen(QPen(QBrush(Qt::red), 0));
    QVERIFY(!f.cell[0]->outline()->isVisible());
}

int main(int argc, char **argv)
{
    // The tests create widgets and pixmaps, which need the application object first. test is
    // declared after it and so is destroyed before it, along with the temporary directory.
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TestCollageCells"));
    TestCollageCells test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_collagecells.moc"
