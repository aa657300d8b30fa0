/*
 * Drives ControlResize with mouse and key events in a shown view, then compares its geometry and
 * the callbacks it makes with expected values. Canvas sets up the scene, the view and one frame of
 * 200 x 100 at (100, 100). Owner is the frame's handler: it counts the calls and writes each
 * reported rectangle back to the frame, so a drag takes effect through it. Dots 0 to 3 are top,
 * bottom, left and right; 4 to 7 are the corners, clockwise from the top-left. The expected sizes
 * of the drags depend on that starting frame.
 */
#include "../../editorthemedtest.h"
#include "canvas/controls/controlpainter.h"
#include "canvas/controls/controlresize.h"
#include "canvas/controls/dotitemhandle.h"
#include "canvas/controls/resizehandler.h"
#include "canvasinput.h"

#include <QGraphicsScene>
#include <QGraphicsView>

namespace {

// Applies every reported rectangle to the frame, as the owning controls do.
class Owner : public ResizeHandler
{
public:
    void resizeStarted(const QRectF &rect) override
    {
        ++started;
        ResizeHandler::resizeStarted(rect);
    }
    void resizeChanged(const QRectF &rect) override
    {
        changes << rect;
        ControlResize *frame = resizeFrame();
        // The reported rectangle is split: its size becomes a local rectangle that starts at (0,
        // 0), and its top-left becomes the item's position. Keeping the offset in both places
        // would shift the frame twice.
        frame->setCurrentRect(QRectF(QPointF(0, 0), rect.size()));
        frame->setPos(rect.topLeft());
        // Comes after the new rectangle is set, so the dots are placed by the current size.
        frame->updateDots();
    }
    void resizeFinished(const QRectF &rect) override
    {
        ++finished;
        ResizeHandler::resizeFinished(rect);
    }
    void framePressed() override { ++pressed; }
    // Hands the position back unchanged, so a body drag ends exactly where the pointer movement
    // puts it.
    QPointF constrainFramePos(const QPointF &pos) override
    {
        ++constrained;
        return pos;
    }
    void frameReleased() override { ++released; }

    int started = 0;
    int finished = 0;
    int pressed = 0;
    int released = 0;
    int constrained = 0;
    QList<QRectF> changes;
};

struct Canvas
{
    explicit Canvas(double zoom = 1)
    {
        // Larger than the view at zoom 1 and wide enough for the drags of 500 units.
        scene.setSceneRect(-500, -500, 1500, 1500);
        view.setScene(&scene);
        view.resize(900, 700);
        view.scale(zoom, zoom);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        frame = new ControlResize(&owner);
        scene.addItem(frame);
        frame->setDotsVisible(true);
        // Passes false for moving the rectangle inside limits; none are set at this point.
        frame->setRect(QRectF(100, 100, 200, 100), false);
    }

    // Declared before the scene, so it is destroyed after it. The scene deletes the frame, which
    // was given a pointer to this handler.
    Owner owner;
    QGraphicsScene scene;
    QGraphicsView view;
    ControlResize *frame = nullptr;
};

// The frame corner an anchor dot sits on.
QPointF cornerOf(const QRectF &rect, int anchor)
{
    // Anchors share the numbers of the corner dots; 7 is handled by the default.
    switch (anchor) {
    case 4: return rect.topLeft();
    case 5: return rect.topRight();
    case 6: return rect.bottomRight();
    default: return rect.bottomLeft();
    }
}

bool sameSize(const QSizeF &a, const QSizeF &b)
{
    // An absolute tolerance, because drags of a turned frame pass through sines and cosines and
    // don't give whole numbers.
    return qAbs(a.width() - b.width()) < 1e-6 && qAbs(a.height() - b.height()) < 1e-6;
}

bool isFilled(const DotItemHandle *dot)
{
    // Any alpha below 255 counts as hollow, whatever the colour.
    return dot->brush().color().alpha() == 255;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the test of
// the same name, which then runs once per row.
class TestControlResize : public QObject
{
    Q_OBJECT
private slots:
    void dragDot_data();
    void dragDot();
    void ratioStaysInsideLimits();
    void setRect_data();
    void setRect();
    void modifierDuringDrag();
    void middleDotsHollowWhenCrowded_data();
    void middleDotsHollowWhenCrowded();
    void dotsKeepTheirScreenSize_data();
    void dotsKeepTheirScreenSize();
    void bodyDragMovesTheFrame();
    void hiddenDotsCannotBeGrabbed();
};

void TestControlResize::dragDot_data()
{
    // A ratio of 0 leaves the shape free, and a bothKeysRatio of 0 means none is registered for
    // Shift with Ctrl. The anchor is the corner that must not move on the canvas.
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("dot");
    QTest::addColumn<QPointF>("move");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("bothKeysRatio");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("anchor");

    // Held as int to match the column type; dragDot turns the value back into keyboard modifiers.
    const int shift = Qt::ShiftModifier;
    const int ctrl = Qt::ControlModifier;
    // The frame starts at 200 x 100; moves are in the frame's own axes.
    for (double angle : {0.0, 30.0}) {
        // The return type is spelled out because plain deduction would drop the reference, and the
        // caller streams the remaining columns into this very row.
        const auto row = [angle](const char *name) -> QTestData & {
            return QTest::addRow("%s, %g degrees", name, angle) << angle;
        };
        // For a free side drag the whole opposite side stays, so either of its corners would serve
        // as the anchor.
        row("top") << 0 << QPointF(0, -20) << 0 << 0.0 << 0.0 << QSizeF(200, 120) << 7;
        row("bottom") << 1 << QPointF(0, 30) << 0 << 0.0 << 0.0 << QSizeF(200, 130) << 5;
        row("left") << 2 << QPointF(-40, 0) << 0 << 0.0 << 0.0 << QSizeF(240, 100) << 6;
        row("right") << 3 << QPointF(50, 0) << 0 << 0.0 << 0.0 << QSizeF(250, 100) << 4;
        row("top-left") << 4 << QPointF(-20, -10) << 0 << 0.0 << 0.0 << QSizeF(220, 110) << 6;
        row("top-right") << 5 << QPointF(20, -10) << 0 << 0.0 << 0.0 << QSizeF(220, 110) << 7;
        row("bottom-right") << 6 << QPointF(20, 10) << 0 << 0.0 << 0.0 << QSizeF(220, 110) << 4;
        row("bottom-left") << 7 << QPointF(-20, 10) << 0 << 0.0 << 0.0 << QSizeF(220, 110) << 5;
        // The width would be 200 - 500 = -300; the frame does not flip over but stops at 2 units,
        // with its left side in place.
        row("right across the left side") << 3 << QPointF(-500, 0) << 0 << 0.0 << 0.0 << QSizeF(2, 100) << 4;
        row("top-left across both sides") << 4 << QPointF(500, 500) << 0 << 0.0 << 0.0 << QSizeF(2, 2) << 6;
        // The height becomes 100 + 50 = 150 and the width follows as 2 * 150 = 300. The top-right
        // corner is the fixed one, so the extra width goes to the left.
        row("ratio 2, bottom") << 1 << QPointF(0, 50) << 0 << 2.0 << 0.0 << QSizeF(300, 150) << 5;
        row("ratio 2, right") << 3 << QPointF(100, 0) << 0 << 2.0 << 0.0 << QSizeF(300, 150) << 4;
        // The pointer spans 300 x 100, too wide for ratio 2, so the height is raised to 300 / 2 =
        // 150.
        row("ratio 2, wide corner") << 6 << QPointF(100, 0) << 0 << 2.0 << 0.0 << QSizeF(300, 150) << 4;
        // The pointer spans 210 x 200, too tall for ratio 2, so the width is raised to 2 * 200 =
        // 400. In both corner cases the frame grows to cover the pointer's box.
        row("ratio 2, tall corner") << 4 << QPointF(-10, -100) << 0 << 2.0 << 0.0 << QSizeF(400, 200) << 6;
        // The proportions are those at the start of the drag, 200 : 100, hence 300 / 2 = 150.
        row("Shift keeps the proportions") << 6 << QPointF(100, 0) << shift << 0.0 << 0.0 << QSizeF(300, 150) << 4;
        row("Ctrl makes a square") << 6 << QPointF(100, 0) << ctrl << 0.0 << 0.0 << QSizeF(300, 300) << 4;
        row("Shift and Ctrl are free") << 6 << QPointF(100, 0) << (shift | ctrl) << 0.0 << 0.0
                                       << QSizeF(300, 100) << 4;
        // The registered ratio is width over height: 300 / 0.5 = 600.
        row("Shift and Ctrl registered") << 6 << QPointF(100, 0) << (shift | ctrl) << 0.0 << 0.5
                                         << QSizeF(300, 600) << 4;
        row("fixed ratio wins over Ctrl") << 6 << QPointF(100, 0) << ctrl << 2.0 << 0.0 << QSizeF(300, 150) << 4;
    }
}

void TestControlResize::dragDot()
{
    QFETCH(double, angle);
    QFETCH(int, dot);
    QFETCH(QPointF, move);
    QFETCH(int, modifiers);
    QFETCH(double, ratio);
    QFETCH(double, bothKeysRatio);
    QFETCH(QSizeF, size);
    QFETCH(int, anchor);

    Canvas c;
    c.frame->setAspectRatio(ratio);
    // Skipped for 0, so that the row without a registered ratio exercises the default for both
    // keys.
    if (bothKeysRatio != 0)
        c.frame->setModifierRatio(Qt::ShiftModifier | Qt::ControlModifier, bothKeysRatio);
    c.frame->setAngle(angle);
    // Taken in scene coordinates before the drag, because the frame's own origin may move while
    // this corner must not.
    const QPointF fixed = c.frame->mapToScene(cornerOf(c.frame->rect(), anchor));

    const QPointF start = c.frame->dot(dot)->scenePos();
    // The table gives moves along the frame's axes, so they are turned into scene axes: at 30
    // degrees (50, 0) becomes about (43.3, 25).
    const QPointF end = start + QTransform().rotate(angle).map(move);
    dragScene(&c.view, {start, end}, Qt::KeyboardModifiers(modifiers));

    QCOMPARE(c.owner.started, 1);
    // The press and the release must not add changes of their own.
    QCOMPARE(c.owner.changes.size(), 1);
    QCOMPARE(c.owner.finished, 1);
    QVERIFY2(sameSize(c.frame->rect().size(), size),
             qPrintable(QStringLiteral("%1 x %2").arg(c.frame->rect().width()).arg(c.frame->rect().height())));
    // The side or corner opposite the dragged dot stays where it was on the canvas.
    QVERIFY(samePoint(c.frame->mapToScene(cornerOf(c.frame->rect(), anchor)), fixed));
    // The finished size becomes the base for the next drag.
    QCOMPARE(c.frame->startRect(), c.frame->rect());
}

void TestControlResize::ratioStaysInsideLimits()
{
    Canvas c;
    c.frame->setLimits(QRectF(0, 0, 400, 300));
    c.frame->setAspectRatio(2);
    // Set again now that limits and ratio are in force; 200 x 100 at (100, 100) already meets
    // both.
    c.frame->setRect(QRectF(100, 100, 200, 100), false);

    const QPointF start = c.frame->dot(6)->scenePos();
    // From (100, 100) the limits leave room for 300 x 200. Covering the full height would need a
    // width of 400, so here the width decides and the height is 300 / 2 = 150.
    dragScene(&c.view, {start, start + QPointF(500, 500)});
    // The pointer stops at the limits; the frame grown from its top-left keeps the ratio inside them.
    QCOMPARE(c.frame->geometry(), QRectF(100, 100, 300, 150));
}

void TestControlResize::setRect_data()
{
    QTest::addColumn<QRectF>("limits");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<bool>("moveInside");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QRectF>("geometry");

    // A default QRectF as limits does not confine the frame. A size of zero is raised to 0.1 in
    // each direction.
    QTest::newRow("empty") << QRectF() << 0.0 << false << QRectF(10, 10, 0, 0) << QRectF(10, 10, 0.1, 0.1);
    // The size is kept and the position gives way: 80 + 50 and 70 + 50 both pass 100, so x and y
    // become 50.
    QTest::newRow("moved inside") << QRectF(0, 0, 100, 100) << 0.0 << true << QRectF(80, 70, 50, 50)
                                  << QRectF(50, 50, 50, 50);
    // Without moving, the part outside is lost: x runs from 80 to 100 and y from 0 to 40, which
    // leaves 20 x 40.
    QTest::newRow("cut at the limits") << QRectF(0, 0, 100, 100) << 0.0 << false << QRectF(80, -10, 50, 50)
                                       << QRectF(80, 0, 20, 40);
    // Unlike a corner drag, setting a rectangle never enlarges it for the ratio: the width stays
    // 100 and the height drops to 50.
    QTest::newRow("shrunk to the ratio") << QRectF() << 2.0 << false << QRectF(0, 0, 100, 100)
                                         << QRectF(0, 0, 100, 50);
}

void TestControlResize::setRect()
{
    QFETCH(QRectF, limits);
    QFETCH(double, ratio);
    QFETCH(bool, moveInside);
    QFETCH(QRectF, rect);
    QFETCH(QRectF, geometry);

    Canvas c;
    // Limits and ratio go in first, because setRect is the call expected to apply them.
    c.frame->setLimits(limits);
    c.frame->setAspectRatio(ratio);
    c.frame->setRect(rect, moveInside);
    QCOMPARE(c.frame->geometry(), geometry);
    QCOMPARE(c.frame->rect(), QRectF(QPointF(0, 0), geometry.size()));
    QCOMPARE(c.frame->startRect(), c.frame->rect());
    // The dots sit one unit outside the rectangle.
    QCOMPARE(c.frame->dot(6)->pos(), QPointF(geometry.width() + 1, geometry.height() + 1));
}

// Sends single events instead of a whole drag, because the key events have to fall between the
// moves of one press.
void TestControlResize::modifierDuringDrag()
{
    Canvas c;
    DotItemHandle *dot = c.frame->dot(6);
    const QPointF start = dot->scenePos();
    sendSceneMouse(&c.view, QEvent::GraphicsSceneMousePress, start);
    sendSceneMouse(&c.view, QEvent::GraphicsSceneMouseMove, start + QPointF(100, 0));
    QCOMPARE(c.frame->rect().size(), QSizeF(300, 100));

    // Shift reshapes at once, where the pointer is. A modifier key's own event
    // carries the state before it, as the window system sends it.
    sendItemKey(dot, QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    // 300 / 2 = 150, reached without any mouse move.
    QCOMPARE(c.frame->rect().size(), QSizeF(300, 150));
    sendSceneMouse(&c.view, QEvent::GraphicsSceneMouseMove, start + QPointF(120, 0), Qt::ShiftModifier);
    QCOMPARE(c.frame->rect().size(), QSizeF(320, 160));
    // The pointer rests there; the dot has followed the frame.
    sendSceneMouse(&c.view, QEvent::GraphicsSceneMouseMove, start + QPointF(120, 0), Qt::ShiftModifier);

    // Released, the shape stays until the pointer is 5 pixels away in both directions.
    sendItemKey(dot, QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    // Only 4 and 3 pixels from the resting point at (120, 0), so the shape is held.
    sendSceneMouse(&c.view, QEvent::GraphicsSceneMouseMove, start + QPointF(124, 3));
    QCOMPARE(c.frame->rect().size(), QSizeF(320, 160));
    // 20 pixels across but 0 down; one direction alone does not free the shape.
    sendSceneMouse(&c.view, QEvent::GraphicsSceneMouseMove, start + QPointF(140, 0));
    QCOMPARE(c.frame->rect().size(), QSizeF(320, 160));
    // Now 20 pixels away both ways. The free size is counted from the press, not from the held
    // shape: 200 + 140 by 100 + 20.
    sendSceneMouse(&c.view, QEvent::GraphicsSceneMouseMove, start + QPointF(140, 20));
    QCOMPARE(c.frame->rect().size(), QSizeF(340, 120));
    sendSceneMouse(&c.view, QEvent::GraphicsSceneMouseRelease, start + QPointF(140, 20));
    QCOMPARE(c.owner.finished, 1);
}

void TestControlResize::middleDotsHollowWhenCrowded_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<bool>("topAndBottom");
    QTest::addColumn<bool>("sides");

    // Crowded below three dot widths (13 view pixels each) between the opposite middle dots.
    QTest::newRow("narrow") << 1.0 << QSizeF(30, 100) << false << true;
    // The height rules the side dots and the width rules the top and bottom ones: 30 pixels is
    // below 3 * 13 = 39, so the sides turn hollow.
    QTest::newRow("low") << 1.0 << QSizeF(100, 30) << true << false;
    QTest::newRow("narrow, zoomed in") << 4.0 << QSizeF(30, 100) << true << true;
    // On the screen this is 37.5 x 50 pixels, so only the width falls below 39.
    QTest::newRow("wide, zoomed out") << 0.25 << QSizeF(150, 200) << false << true;
}

void TestControlResize::middleDotsHollowWhenCrowded()
{
    QFETCH(double, zoom);
    QFETCH(QSizeF, size);
    QFETCH(bool, topAndBottom);
    QFETCH(bool, sides);

    Canvas c(zoom);
    c.frame->setRect(QRectF(QPointF(0, 0), size), false);
    QCOMPARE(isFilled(c.frame->dot(0)), topAndBottom);
    QCOMPARE(isFilled(c.frame->dot(1)), topAndBottom);
    QCOMPARE(isFilled(c.frame->dot(2)), sides);
    QCOMPARE(isFilled(c.frame->dot(3)), sides);
    // A corner dot stays filled even where its neighbours are hollow.
    QVERIFY(isFilled(c.frame->dot(4)));
}

void TestControlResize::dotsKeepTheirScreenSize_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("angle");
    QTest::newRow("zoom 0.25") << 0.25 << 0.0;
    QTest::newRow("zoom 1, turned") << 1.0 << 30.0;
    QTest::newRow("zoom 4, turned") << 4.0 << 30.0;
}

void TestControlResize::dotsKeepTheirScreenSize()
{
    QFETCH(double, zoom);
    QFETCH(double, angle);

    Canvas c(zoom);
    c.frame->setAngle(angle);
    for (int i = 0; i < 8; ++i) {
        const QSizeF onScreen = viewSize(&c.view, c.frame->dot(i), c.frame->dot(i)->rect());
        QVERIFY(sameSize(onScreen, QSizeF(13, 13)));
    }
    // The grab area is the dots' box grown by 15 view pixels.
    const double margin = 15 / zoom;
    const QRectF dots = c.frame->rect().adjusted(-1, -1, 1, 1);
    // Both sides are in the frame's own coordinates, so the same rectangle holds for turned
    // frames.
    QCOMPARE(c.frame->shape().boundingRect(), dots.adjusted(-margin, -margin, margin, margin));
    // The scene looks items up by their bounding rectangle, so any part of the shape outside it
    // could be missed by a press.
    QVERIFY(c.frame->boundingRect().contains(c.frame->shape().boundingRect()));
}

void TestControlResize::bodyDragMovesTheFrame()
{
    Canvas c;
    // The middle of the frame, about 50 units from the nearest dot, so the press takes the body
    // and not a dot.
    const QPointF inside = c.frame->mapToScene(QPointF(100, 50));
    dragScene(&c.view, {inside, inside + QPointF(30, 20)});
    QCOMPARE(c.frame->pos(), QPointF(130, 120));
    QCOMPARE(c.owner.pressed, 1);
    QCOMPARE(c.owner.released, 1);
    // The number of calls is left open; what matters is that the handler is asked for the
    // position.
    QVERIFY(c.owner.constrained > 0);
    QCOMPARE(c.owner.started, 0);
}

void TestControlResize::hiddenDotsCannotBeGrabbed()
{
    Canvas c;
    c.frame->setDotsVisible(false);
    // An empty shape gives the scene nothing to hit, which is why the press below has no effect.
    QVERIFY(c.frame->shape().isEmpty());
    const QPointF inside = c.frame->mapToScene(QPointF(100, 50));
    // The same drag as in bodyDragMovesTheFrame, so the hidden dots account for the different
    // result.
    dragScene(&c.view, {inside, inside + QPointF(30, 20)});
    QCOMPARE(c.frame->pos(), QPointF(100, 100));
    QCOMPARE(c.owner.pressed, 0);
}

// The moc file is included after this because the Q_OBJECT class is declared in a source file and
// not in a header.
EDITOR_THEMED_TEST_MAIN(TestControlResize)
#include "tst_controlresize.moc"
