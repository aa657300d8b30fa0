/*
 * Tests the canvas view from outside: sizes of inserted pictures, brush cursors, dragging and
 * scrolling, zooming, and rendering to a pixmap. Most tests build a View, which shows the widget
 * on a plain scene, feeds it mouse events and reads back the cursor, the scroll bars, the
 * auto-scroll timer or a grab of the viewport. The cursor colour tests replace the screen with a
 * ScriptedSampler, whose answer they change between moves. The rendering tests go through a
 * Document with a picture and compare pixels. Auto-scrolling and the real sampler need a desktop,
 * because they use the actual pointer and screen.
 */
#include "canvas/controls/abstractcontrol.h"
#include "canvas/cursorcolorsampler.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/document.h"
#include "document/graphicsitem.h"
#include "document/graphicsobject.h"
#include "document/graphicsrootitem.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// Answers a fixed colour for every screen pixel.
class ScriptedSampler : public CursorColorSampler
{
public:
    // Keeps the pointer, not the colour, so a test can repaint the "screen" by assigning to its
    // own variable. That variable must exist for as long as the view may ask for a sample.
    explicit ScriptedSampler(QColor *color) : m_color(color) {}
    QColor sample(const QPoint &) const override { return *m_color; }

private:
    QColor *m_color;
};

// A frameless view without scroll bars on a large scene, shown.
struct View
{
    // A failed QVERIFY in a constructor only leaves the constructor: the test counts as failed,
    // but its body still runs.
    explicit View(const QSize &size, const QRectF &sceneRect = QRectF(0, 0, 3000, 3000))
    {
        scene.setSceneRect(sceneRect);
        view.setScene(&scene);
        // Without frame and bars the viewport is exactly as large as the widget. The sizes and
        // positions in the tests rely on that, for instance 500 pixels being 1000 units at half
        // scale.
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(size);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
    // Detaches the scene while both members still exist. The view is declared after the scene and
    // is therefore destroyed before it.
    ~View() { view.setScene(nullptr); }

    // Delivers the event to the viewport at once, without moving the real pointer. As in Qt,
    // button is the one that changed, so a move passes NoButton, while buttons are those still
    // held, so a release leaves out the released one.
    void mouse(QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, pos, view.viewport()->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }
    // The bars keep their values even when they are never displayed, so they serve as the scroll
    // position.
    QPoint scroll() const { return {view.horizontalScrollBar()->value(), view.verticalScrollBar()->value()}; }
    // Looks the timer up by its object name, which ties these tests to the view: under another
    // name the result is null.
    QTimer *autoScroll() const { return view.findChild<QTimer *>(QStringLiteral("autoScroll")); }

    QGraphicsScene scene;
    WorkplaceView view;
};

// How dark the drawn pixels of a cursor picture are: 0 black, 255 white, -1 none drawn.
int drawnGrey(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Faint pixels from smoothed edges are passed over. The first strong one, row by row,
            // speaks for the whole cursor, which works because the cursors under test are drawn in
            // one colour.
            if (c.alpha() > 100)
                return qGray(c.rgb());
        }
    }
    return -1;
}

// The hole is the 10 x 10 corner at the top left, so (5, 5) tests transparency and (150, 50) the
// red. The size must be at least 10 x 10.
QImage pictureWithHole(const QSize &size)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(QColor(200, 30, 30));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            picture.setPixelColor(x, y, Qt::transparent);
    return picture;
}

} // namespace

// Has no fields: each test sets up its own widgets, so the tests do not depend on their order.
// Only the real mouse pointer, moved by autoScrollAtTheEdges, outlasts a test.
class TestWorkplaceView : public QObject
{
    Q_OBJECT
private slots:
    void insertSize_data();
    void insertSize();
    void brushCursorSizes_data();
    void brushCursorSizes();
    void cursorModeZeroRemovesTheCursor();
    void outlinePastTheLargestCursor();
    void cursorColourFollowsTheScreen();
    void samplerReadsTheScreen();
    void dragModes();
    void middleButtonDragEndsInNoDrag();
    void autoScrollAtTheEdges();
    void bringIntoView_data();
    void bringIntoView();
    void renderLeavesNothingBehind();
    void renderOverlayHidesThePicture();
    // The underscore is needed because signals is a keyword macro in Qt.
    void signals_();
};

void TestWorkplaceView::insertSize_data()
{
    // With a visible height of 1000 units, the height is kept between 200 and 500 and the width
    // follows in proportion. So 4000 x 2000 shrinks to 1000 x 500, and 300 x 150 grows to 400 x
    // 200.
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("inserted");
    QTest::newRow("wide, tall") << QSize(4000, 2000) << QSize(1000, 500);
    QTest::newRow("portrait") << QSize(2000, 4000) << QSize(250, 500);
    QTest::newRow("small grows to a fifth") << QSize(300, 150) << QSize(400, 200);
    QTest::newRow("between the limits") << QSize(600, 300) << QSize(600, 300);
    // A side of zero leaves no proportion to keep; the answer is a square of the minimum height
    // instead of a division by zero.
    QTest::newRow("no height") << QSize(100, 0) << QSize(200, 200);
    QTest::newRow("no width") << QSize(0, 100) << QSize(200, 200);
    QTest::newRow("huge") << QSize(100000, 100000) << QSize(500, 500);
}

void TestWorkplaceView::insertSize()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, inserted);
    // 500 pixels high at half scale: a visible area 1000 units high.
    View v(QSize(800, 500));
    v.view.scale(0.5, 0.5);
    // Confirms the basis of the expected sizes, so a wrong visible area is not mistaken for a
    // wrong insertSize.
    QCOMPARE(v.view.visibleSceneRect().height(), 1000.0);
    QCOMPARE(v.view.insertSize(picture), inserted);
}

void TestWorkplaceView::brushCursorSizes_data()
{
    // Mode 1 is a fixed cross, mode 2 a brush multiplied by the view scale, mode 3 a brush in
    // screen pixels whatever the scale. Brushes are at least 8 pixels and at most 256 across;
    // beyond that a 17 x 17 cross takes over.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("brush");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("centreDrawn");

    QTest::newRow("cross") << 1 << 50 << 3.0 << QSize(15, 15) << true;
    QTest::newRow("small brush, no cross") << 2 << 4 << 1.0 << QSize(8, 8) << false;
    QTest::newRow("brush in view scale, with cross") << 2 << 4 << 10.0 << QSize(40, 40) << true;
    QTest::newRow("blur brush ignores the scale") << 3 << 30 << 10.0 << QSize(30, 30) << false;
    QTest::newRow("blur brush has a minimum") << 3 << 2 << 1.0 << QSize(8, 8) << false;
    QTest::newRow("large blur brush shows its picture") << 3 << 60 << 0.5 << QSize(60, 60) << true;
    // Past the largest cursor only the centre cross is the cursor; the
    // thickness 25 on a 1 x 1 picture fitted to the canvas is 16750 pixels.
    QTest::newRow("brush past the largest cursor") << 2 << 25 << 670.0 << QSize(17, 17) << true;
    // The two sides of the limit: 99 * 2.6 is 257.4 and falls back to the cross, while 64 * 4 is
    // exactly 256 and is still drawn as a brush.
    QTest::newRow("brush just past the largest cursor") << 2 << 99 << 2.6 << QSize(17, 17) << true;
    QTest::newRow("largest brush cursor") << 2 << 64 << 4.0 << QSize(256, 256) << true;
    QTest::newRow("blur brush past the largest cursor") << 3 << 300 << 1.0 << QSize(17, 17) << true;
}

void TestWorkplaceView::brushCursorSizes()
{
    QFETCH(int, mode);
    QFETCH(int, brush);
    QFETCH(double, scale);
    QFETCH(QSize, size);
    QFETCH(bool, centreDrawn);

    View v(QSize(400, 300));
    v.view.setBrushSize(brush);
    v.view.setCursorMode(mode);
    v.view.scale(scale, scale);
    // Both calls are needed: scale changes the transform, and setZoom merely tells the view the
    // new factor, as signals_ checks. The cursor is expected to fit the new scale afterwards.
    v.view.setZoom(scale);
    const QPixmap picture = v.view.viewport()->cursor().pixmap();
    QCOMPARE(picture.size(), size);
    const QImage image = picture.toImage();
    // Tells a bare ring from one with something in its middle; at 8 x 8 the pixel looked at is (4,
    // 4).
    QCOMPARE(image.pixelColor(size.width() / 2, size.height() / 2).alpha() > 0, centreDrawn);
}

void TestWorkplaceView::cursorModeZeroRemovesTheCursor()
{
    View v(QSize(400, 300));
    v.view.setCursorMode(2);
    // Qt sets this attribute while a widget has a cursor of its own and clears it on unsetCursor,
    // so it tells "no cursor" from an ordinary arrow.
    QVERIFY(v.view.viewport()->testAttribute(Qt::WA_SetCursor));
    v.view.setCursorMode(0);
    QVERIFY(!v.view.viewport()->testAttribute(Qt::WA_SetCursor));
    // Without a picture the size does not bring a cursor back.
    v.view.setBrushSize(20);
    QVERIFY(!v.view.viewport()->testAttribute(Qt::WA_SetCursor));
}

// How many pixels of the row, between the two columns, differ from the first.
int marks(const QImage &image, int y, int from, int to)
{
    // The pixel at from stands for the background, so it must lie clear of the drawing. The column
    // to is not included, and an evenly coloured row gives 0 whatever its colour.
    int count = 0;
    for (int x = from; x < to; ++x)
        count += image.pixel(x, y) != image.pixel(from, y) ? 1 : 0;
    return count;
}

void TestWorkplaceView::outlinePastTheLargestCursor()
{
    View v(QSize(800, 600));
    QColor screen = Qt::white;
    v.view.setColorSampler(new ScriptedSampler(&screen));
    // 300 pixels across: the canvas draws the circle round the pointer.
    v.view.setBrushSize(30);
    v.view.setCursorMode(2);
    v.view.scale(10, 10);
    v.view.setZoom(10);
    QCOMPARE(v.view.viewport()->cursor().pixmap().size(), QSize(17, 17));
    // The brush is already too large for a cursor, but no mouse move has told the view where the
    // pointer is, so nothing may be drawn yet.
    const QImage before = v.view.viewport()->grab().toImage();
    QCOMPARE(marks(before, 300, 0, 800), 0);

    // The radius is 150, so the circle crosses row 300 near columns 250 and 550. The stretch
    // between must stay empty, the centre included: the small cross belongs to the cursor and is
    // not painted on the canvas.
    v.mouse(QEvent::MouseMove, QPoint(400, 300), Qt::NoButton, Qt::NoButton);
    QImage shown = v.view.viewport()->grab().toImage();
    // Across the row of the pointer: the circle's two sides, black on white.
    QVERIFY(marks(shown, 300, 240, 260) > 0);
    QVERIFY(marks(shown, 300, 540, 560) > 0);
    QCOMPARE(marks(shown, 300, 260, 540), 0);
    QCOMPARE(qGray(shown.pixel(251, 300)) < 128, true);

    // It follows the pointer and goes with it.
    v.mouse(QEvent::MouseMove, QPoint(300, 300), Qt::NoButton, Qt::NoButton);
    shown = v.view.viewport()->grab().toImage();
    QVERIFY(marks(shown, 300, 140, 160) > 0);
    QCOMPARE(marks(shown, 300, 160, 440), 0);
    QEvent leave(QEvent::Leave);
    // Sent to the view itself, not to its viewport as the mouse events are.
    QCoreApplication::sendEvent(&v.view, &leave);
    QCOMPARE(marks(v.view.viewport()->grab().toImage(), 300, 0, 800), 0);

    // A brush within the largest cursor is the cursor's own again.
    v.mouse(QEvent::MouseMove, QPoint(400, 300), Qt::NoButton, Qt::NoButton);
    // 20 * 10 is 200 pixels and fits into a cursor. The painted circle has to vanish right away,
    // without another mouse move, or two circles would be seen.
    v.view.setBrushSize(20);
    QCOMPARE(v.view.viewport()->cursor().pixmap().size(), QSize(200, 200));
    QCOMPARE(marks(v.view.viewport()->grab().toImage(), 300, 0, 800), 0);
}

void TestWorkplaceView::cursorColourFollowsTheScreen()
{
    View v(QSize(400, 300));
    QColor screen = Qt::white;
    v.view.setColorSampler(new ScriptedSampler(&screen));
    v.view.setBrushSize(30);
    v.view.setCursorMode(2);
    QCOMPARE(drawnGrey(v.view.viewport()->cursor().pixmap()), 0);

    // Moves to the same spot each time, so a new colour can come only from sampling again, not
    // from a changed position.
    const auto moveAndGrey = [&](const QColor &under) {
        screen = under;
        v.mouse(QEvent::MouseMove, QPoint(100, 100), Qt::NoButton, Qt::NoButton);
        return drawnGrey(v.view.viewport()->cursor().pixmap());
    };
    QCOMPARE(moveAndGrey(QColor(20, 20, 20)), 255);
    QCOMPARE(moveAndGrey(QColor(240, 240, 200)), 0);
    QCOMPARE(moveAndGrey(QColor()), 255); // nothing readable counts as dark

    // During a middle-button drag the closed hand stays.
    screen = Qt::white;
    v.mouse(QEvent::MouseButtonPress, QPoint(100, 100), Qt::MiddleButton, Qt::MiddleButton);
    // The screen is white by now, so a recolouring during the drag would turn the brush black. The
    // 255 found after the release shows that this move left the brush colour alone.
    v.mouse(QEvent::MouseMove, QPoint(90, 90), Qt::NoButton, Qt::MiddleButton);
    // The hot spot identifies the closed hand, since the brush cursor has a different one.
    QCOMPARE(v.view.viewport()->cursor().hotSpot(), QPoint(14, 5));
    v.mouse(QEvent::MouseButtonRelease, QPoint(90, 90), Qt::MiddleButton, Qt::NoButton);
    // The brush comes back, white as before the drag; the next move darkens it.
    QCOMPARE(drawnGrey(v.view.viewport()->cursor().pixmap()), 255);
    QCOMPARE(moveAndGrey(Qt::white), 0);
}

void TestWorkplaceView::samplerReadsTheScreen()
{
    QWidget patch;
    patch.setAutoFillBackground(true);
    QPalette palette = patch.palette();
    palette.setColor(QPalette::Window, QColor(10, 200, 90));
    patch.setPalette(palette);
    patch.setGeometry(300, 200, 120, 80);
    patch.show();
    QVERIFY(QTest::qWaitForWindowExposed(&patch));
    const CursorColorSampler sampler;
    const QPoint centre = patch.mapToGlobal(QPoint(60, 40));
    // Retried, because an exposed window may take a moment until its pixels are really on the
    // screen.
    QTRY_COMPARE(sampler.sample(centre), QColor(10, 200, 90));
    // Outside all screens the answer is an invalid colour, the case that the cursor colour test
    // treats as dark.
    QVERIFY(!sampler.sample(QPoint(-5000, -5000)).isValid());
}

void TestWorkplaceView::dragModes()
{
    View v(QSize(400, 300));
    v.view.setMode(WorkplaceView::ScrollHandDrag);
    QCOMPARE(v.view.dragMode(), QGraphicsView::ScrollHandDrag);
    // While the hand tool is on, the items of the scene must not react to the mouse, or a pan
    // would also select or move them.
    QVERIFY(!v.view.isInteractive());
    QVERIFY(!v.autoScroll()->isActive());

    v.view.setMode(WorkplaceView::AutoScrollDrag);
    // Auto-scrolling is no drag in Qt's sense: the base class gets NoDrag and the timer does the
    // work.
    QCOMPARE(v.view.dragMode(), QGraphicsView::NoDrag);
    QVERIFY(!v.view.isInteractive());
    QVERIFY(v.autoScroll()->isActive());
    QCOMPARE(v.autoScroll()->interval(), 10);

    // A value that is none of the modes must not stop the timer started by the mode before it.
    v.view.setMode(WorkplaceView::DragMode(7));
    QVERIFY(v.autoScroll()->isActive());

    v.view.setMode(WorkplaceView::NoDrag);
    // Comes last, since the modes before switched interaction off and the timer on; NoDrag has to
    // undo both.
    QVERIFY(v.view.isInteractive());
    QVERIFY(!v.autoScroll()->isActive());
}

void TestWorkplaceView::middleButtonDragEndsInNoDrag()
{
    View v(QSize(600, 400));
    v.view.setMode(WorkplaceView::AutoScrollDrag);
    const QPoint start = v.scroll();

    v.mouse(QEvent::MouseButtonPress, QPoint(300, 200), Qt::MiddleButton, Qt::MiddleButton);
    // The press takes over from auto-scrolling: the timer has to stop, or it would go on moving
    // the scene under the dragging hand.
    QCOMPARE(v.view.dragMode(), QGraphicsView::ScrollHandDrag);
    QVERIFY(!v.autoScroll()->isActive());
    v.mouse(QEvent::MouseMove, QPoint(250, 170), Qt::NoButton, Qt::MiddleButton);
    v.mouse(QEvent::MouseButtonRelease, QPoint(250, 170), Qt::MiddleButton, Qt::NoButton);

    // The pointer went 50 left and 30 up and the scene follows it, so the scroll values grow by
    // the same amounts.
    QCOMPARE(v.scroll(), start + QPoint(50, 30));
    // The view ends in NoDrag and does not return to the auto-scroll mode that was on before the
    // press.
    QCOMPARE(v.view.dragMode(), QGraphicsView::NoDrag);
    QVERIFY(v.view.isInteractive());
    QVERIFY(!v.autoScroll()->isActive());

    // The hand tool afterwards pans only while a button is held.
    v.view.setMode(WorkplaceView::ScrollHandDrag);
    // If the middle-button drag had not been ended properly, these moves without a button would
    // scroll by another 50 pixels each way.
    v.mouse(QEvent::MouseMove, QPoint(200, 100), Qt::NoButton, Qt::NoButton);
    v.mouse(QEvent::MouseMove, QPoint(150, 50), Qt::NoButton, Qt::NoButton);
    QCOMPARE(v.scroll(), start + QPoint(50, 30));
}

void TestWorkplaceView::autoScrollAtTheEdges()
{
    View v(QSize(1000, 600));
    // Starts in the middle of the scene, so there is room to scroll in the directions tried below.
    v.view.centerOn(1500, 1500);
    const QPoint start = v.scroll();
    v.view.setMode(WorkplaceView::AutoScrollDrag);
    QSignalSpy ticks(v.autoScroll(), &QTimer::timeout);

    // Moves the real pointer, as the timer works from its position and not from the events the
    // test could send.
    QCursor::setPos(v.view.mapToGlobal(QPoint(995, 300)));
    QTRY_VERIFY(v.scroll().x() >= start.x() + 30);
    // One tick scrolls by 10 pixels, so the distance is a multiple of 10 however many ticks have
    // passed by now.
    QCOMPARE((v.scroll().x() - start.x()) % 10, 0);
    QCOMPARE(v.scroll().y(), start.y());

    // Exactly on the edge is outside the band.
    QCursor::setPos(v.view.mapToGlobal(QPoint(0, 300)));
    // The pointer has to have arrived before the resting position is noted; until then the view
    // may still be scrolling from the right edge.
    QTRY_COMPARE(v.view.mapFromGlobal(QCursor::pos()), QPoint(0, 300));
    const QPoint resting = v.scroll();
    ticks.clear();
    // Waiting for five ticks proves that the timer was running and chose not to scroll. Comparing
    // at once would pass even if it had not fired.
    QTRY_VERIFY(ticks.count() >= 5);
    QCOMPARE(v.scroll(), resting);

    QCursor::setPos(v.view.mapToGlobal(QPoint(500, 5)));
    QTRY_VERIFY(v.scroll().y() <= resting.y() - 30);
    QCOMPARE(v.scroll().x(), resting.x());
    v.view.setMode(WorkplaceView::NoDrag);
}

void TestWorkplaceView::bringIntoView_data()
{
    QTest::addColumn<QRectF>("target");
    QTest::addColumn<double>("scale");
    // The view shows 800 x 500 of a 10000 x 10000 scene at scale 1.
    QTest::newRow("already fits: only glides") << QRectF(6000, 6000, 200, 100) << 1.0;
    // Fitting 3200 x 2000 into 800 x 500 takes a scale of 1/4, and two thirds of that is 1/6.
    QTest::newRow("four times the view: two thirds of it") << QRectF(1000, 1000, 3200, 2000) << 1.0 / 6;
    // Two thirds of the fit would be about 0.007, but the whole scene is already visible at 500 /
    // 10000 = 0.05, and the zoom stops there.
    QTest::newRow("never beyond the whole scene") << QRectF(0, 0, 80000, 50000) << 0.05;
}

void TestWorkplaceView::bringIntoView()
{
    QFETCH(QRectF, target);
    QFETCH(double, scale);
    View v(QSize(800, 500), QRectF(0, 0, 10000, 10000));
    QSignalSpy zoom(&v.view, &WorkplaceView::zoomChanged);
    v.view.bringIntoView(target);
    // Reported exactly once, even in the row where the scale stays at 1. The new scale applies as
    // soon as the call returns; only the scrolling takes time.
    QCOMPARE(zoom.count(), 1);
    QVERIFY(qAbs(zoom.at(0).at(0).toDouble() - scale) < 1e-9);
    QVERIFY(qAbs(v.view.transform().m11() - scale) < 1e-9);

    // Where the scene allows, the glide ends on the target's centre.
    const QPointF end = QRectF(v.scene.sceneRect()).intersected(target).center();
    // The tolerance is two viewport pixels in scene units plus one: 3 units at scale 1, 41 at
    // 0.05.
    QTRY_VERIFY2(QLineF(v.view.visibleSceneRect().center(), end).length() < 2 / scale + 1,
                 qPrintable(QStringLiteral("%1,%2").arg(v.view.visibleSceneRect().center().x())
                                .arg(v.view.visibleSceneRect().center().y())));
}

void TestWorkplaceView::renderLeavesNothingBehind()
{
    WorkplaceView view;
    view.resize(600, 400);
    Document document;
    document.createScene(&view);
    document.openImage(QString(), pictureWithHole(QSize(200, 100)), false);
    RenderEngine *scene = document.scene();

    auto *object = new GraphicsObject(GraphicsObject::Item);
    object->setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::RectangleDrawing));
    auto *item = new GraphicsItem(object);
    // Lies between columns 50 and 80, clear of both pixels examined below, so these show the bare
    // picture.
    item->setRect(QRectF(50, 20, 30, 30));
    scene->addGraphicsItem(item);
    item->setSelected(true);
    AbstractControl *crop = scene->control(AbstractControl::ControlCropId);
    crop->setVisible(true);
    // Both are switched off beforehand, so finding them on after the rendering shows that
    // renderImage turns them on itself.
    scene->setCheckerboardVisible(false);
    scene->setPlaceholdersVisible(false);

    const QPixmap pixmap = view.renderImage();
    // One pixel per unit of the picture, independent of the view's own 600 x 400.
    QCOMPARE(pixmap.size(), QSize(200, 100));
    const QImage image = pixmap.toImage();
    QCOMPARE(image.pixelColor(5, 5).alpha(), 0); // no checkerboard under the hole
    QCOMPARE(image.pixelColor(150, 50), QColor(200, 30, 30));

    QVERIFY(crop->isVisible());
    // Selected again: the side bar keeps the object's settings.
    QVERIFY(item->isSelected());
    QVERIFY(scene->placeholdersVisible());
    QCOMPARE(scene->rootItem()->rect(), QRectF(0, 0, 200, 100));
    // The scene keeps its margin of one unit around the picture; a rendering that narrowed it and
    // did not put it back would show here.
    QCOMPARE(scene->sceneRect(), QRectF(-1, -1, 202, 102));
    QVERIFY(scene->rootItem()->isVisible());

    // The checkerboard is on again: it shows under the hole on screen.
    QImage screen(200, 100, QImage::Format_ARGB32);
    // Starts out transparent, so an opaque pixel at (5, 5) can have come only from the scene.
    screen.fill(Qt::transparent);
    {
        // The inner block ends the painter before the picture is read.
        QPainter painter(&screen);
        scene->render(&painter, QRectF(screen.rect()), QRectF(0, 0, 200, 100));
    }
    QVERIFY(screen.pixelColor(5, 5).alpha() == 255);

    // An empty rectangle stands for the whole picture.
    QCOMPARE(document.renderToPixmap(QRectF()).toImage(), view.renderImage().toImage());
    QCOMPARE(document.grabView().size(), QSize(200, 100));
}

void TestWorkplaceView::renderOverlayHidesThePicture()
{
    WorkplaceView view;
    Document document;
    document.createScene(&view);
    document.openImage(QString(), pictureWithHole(QSize(200, 100)), false);
    RenderEngine *scene = document.scene();
    scene->rootItem()->setVisible(false);
    // Visible at this point, so the check after the rendering tells whether the picture was
    // brought back.
    scene->rootItem()->setVisible(true);

    const QPixmap overlay = view.renderOverlayToPixmap(QRectF(0, 0, 200, 100));
    // This pixel is red in the picture, so alpha 0 means that the overlay leaves the picture out
    // and has no background of its own.
    QCOMPARE(overlay.toImage().pixelColor(150, 50).alpha(), 0);
    QVERIFY(scene->rootItem()->isVisible());

    // Without a picture there is nothing to render.
    WorkplaceView empty;
    RenderEngine engine;
    empty.setRenderEngine(&engine);
    QVERIFY(empty.renderImage().isNull());
    // The engine is declared after the view and destroyed before it, so the view lets go of it
    // first.
    empty.setScene(nullptr);
}

void TestWorkplaceView::signals_()
{
    View v(QSize(400, 300));
    QSignalSpy resized(&v.view, &WorkplaceView::resized);
    QSignalSpy visible(&v.view, &WorkplaceView::visibleSceneChanged);
    QSignalSpy zoom(&v.view, &WorkplaceView::zoomChanged);
    v.view.resize(420, 310);
    // Retried because the resize event may arrive later. The signals below come from within the
    // calls and are counted directly.
    QTRY_VERIFY(resized.count() > 0);
    v.view.centerOn(2000, 2000);
    QVERIFY(visible.count() > 0);
    v.view.setZoom(2.5);
    QCOMPARE(zoom.count(), 1);
    QCOMPARE(zoom.at(0).at(0).toDouble(), 2.5);
    QVERIFY(v.view.transform().isIdentity()); // reporting never scales

    QCOMPARE(WorkplaceView::instance(), WorkplaceView::instance());
    // A plain scene set through setScene is not a render engine, so there is none to return, and
    // retranslate has to cope with that.
    QVERIFY(!v.view.renderEngine());
    v.view.retranslate();
}

QTEST_MAIN(TestWorkplaceView)
#include "tst_workplaceview.moc"
