/*
 * Turns a ControlRotate frame with mouse events and checks the angles it reports, its handles and
 * its grab area. Canvas shows a 200 x 100 frame at (100, 100), and Owner records each reported
 * angle and applies changes to the frame's rotation. Most drags press just outside a corner and
 * move to points computed by turning the press point about the frame's centre, so the expected
 * angle is known in advance.
 */
#include "../../editorthemedtest.h"
#include "canvas/controls/controlrotate.h"
#include "canvas/controls/rotatehandler.h"
#include "canvas/controls/rotationitemhandle.h"
#include "canvas/controls/viewunits.h"
#include "canvasinput.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QtMath>

#include <cmath>

namespace {

// Turns the frame as the object frame does, and keeps the reported angles.
class Owner : public RotateHandler
{
public:
    void rotationStarted(double angle) override { started << angle; }
    void rotationChanged(double angle) override
    {
        changed << angle;
        // setRotation replaces the old value, so a reported angle is taken as the full angle and
        // not as a step.
        rotateFrame()->setRotation(angle);
    }
    void rotationFinished(double angle) override { finished << angle; }

    QList<double> started;
    QList<double> changed;
    QList<double> finished;
};

struct Canvas
{
    explicit Canvas(double zoom = 1)
    {
        scene.setSceneRect(-500, -500, 1500, 1500);
        view.setScene(&scene);
        view.resize(900, 700);
        view.scale(zoom, zoom);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        frame = new ControlRotate(&owner);
        scene.addItem(frame);
        frame->setRect(QRectF(100, 100, 200, 100));
        frame->setHandlesVisible(true);
    }

    // A point just outside the top-left corner, inside its square, in view pixels.
    QPointF outsideTopLeft() const
    {
        // Ten view pixels in scene units, which keeps the point inside the 30 pixel square at any
        // zoom. At zoom 1 the result is (90, 90). It holds for the frame's initial place and only
        // while it is not turned.
        const QSizeF step = Util::viewToScene(frame, QSizeF(10, 10));
        return QPointF(100 - step.width(), 100 - step.height());
    }

    // Declared before the scene so that it outlives the frame, which the scene deletes.
    Owner owner;
    QGraphicsScene scene;
    QGraphicsView view;
    ControlRotate *frame = nullptr;
};

// The centre of the frame set up by Canvas: 100 + 200 / 2 and 100 + 100 / 2.
const QPointF kCentre(200, 150);

// The point at the press point's distance from the centre, turned by degrees.
QPointF turned(const QPointF &press, double degrees, const QPointF &centre = kCentre)
{
    // The y axis points down, so positive degrees go clockwise on the screen, the same sense as
    // the frame's angle.
    return centre + QTransform().rotate(degrees).map(press - centre);
}

} // namespace

class TestControlRotate : public QObject
{
    Q_OBJECT
private slots:
    void angleFollowsThePointer();
    void degenerateDirectionsKeepTheAngle();
    void anglesAddUpOverDrags();
    void inactiveHandlesLetThePressThrough();
    void squaresKeepTheirScreenSize_data();
    void squaresKeepTheirScreenSize();
};

void TestControlRotate::angleFollowsThePointer()
{
    Canvas c;
    const QPointF press = c.outsideTopLeft();
    sendSceneMouse(&c.view, QEvent::GraphicsSceneMousePress, press);
    // The start is reported on the press itself, before any move.
    QCOMPARE(c.owner.started, QList<double>{0});

    // Continuous across the press direction, clockwise on the screen is positive.
    for (double degrees : {-5.0, 5.0, 40.0, -170.0})
        sendSceneMouse(&c.view, QEvent::GraphicsSceneMouseMove, turned(press, degrees));
    // Back on the press direction, farther out: exactly the start.
    sendSceneMouse(&c.view, QEvent::GraphicsSceneMouseMove, kCentre + (press - kCentre) * 2);
    // Four moves from the loop and the one back on the press direction.
    QCOMPARE(c.owner.changed.size(), 5);
    QVERIFY(qAbs(c.owner.changed.at(0) + 5) < 1e-9);
    QVERIFY(qAbs(c.owner.changed.at(1) - 5) < 1e-9);
    QVERIFY(qAbs(c.owner.changed.at(2) - 40) < 1e-9);
    // Stays -170 and is not turned into 190.
    QVERIFY(qAbs(c.owner.changed.at(3) + 170) < 1e-9);
    // The tolerance of QCOMPARE is relative and vanishes at 0, so this asks for an exact zero.
    // Being twice as far out must not matter.
    QCOMPARE(c.owner.changed.at(4), 0.0);
    QCOMPARE(c.frame->currentAngle(), 0.0);

    sendSceneMouse(&c.view, QEvent::GraphicsSceneMouseMove, turned(press, 30));
    sendSceneMouse(&c.view, QEvent::GraphicsSceneMouseRelease, turned(press, 30));
    QCOMPARE(c.owner.finished.size(), 1);
    QVERIFY(qAbs(c.owner.finished.first() - 30) < 1e-9);
    // The finished angle becomes the start of the next drag.
    QCOMPARE(c.frame->startAngle(), c.frame->currentAngle());
}

void TestControlRotate::degenerateDirectionsKeepTheAngle()
{
    Canvas c;
    const QPointF press = c.outsideTopLeft();
    sendSceneMouse(&c.view, QEvent::GraphicsSceneMousePress, press);
    sendSceneMouse(&c.view, QEvent::GraphicsSceneMouseMove, turned(press, 20));
    // About 20 degrees; the moves that follow must leave this value alone.
    const double before = c.frame->currentAngle();

    // On the centre there is no direction; straight opposite it is either way round.
    sendSceneMouse(&c.view, QEvent::GraphicsSceneMouseMove, kCentre);
    // The press point mirrored through the centre, half a turn away, where +180 and -180 fit
    // equally well.
    sendSceneMouse(&c.view, QEvent::GraphicsSceneMouseMove, kCentre - (press - kCentre));
    QCOMPARE(c.frame->currentAngle(), before);
    // A division by a zero length would show up here as a value that is not finite.
    for (double angle : qAsConst(c.owner.changed))
        QVERIFY(std::isfinite(angle));
    // Released where no direction exists, so the last valid angle has to be reported.
    sendSceneMouse(&c.view, QEvent::GraphicsSceneMouseRelease, kCentre);
    QCOMPARE(c.owner.finished, QList<double>{before});
}

void TestControlRotate::anglesAddUpOverDrags()
{
    Canvas c;
    // Both are needed: one sets the angle the control counts from, the other turns the item, as
    // Owner does during a drag.
    c.frame->setAngle(350);
    c.frame->setRotation(350);
    // The corner squares turn with the frame.
    QCOMPARE(c.frame->handle(0)->rotation(), 350.0);

    const QPointF press = handleToScene(&c.view, c.frame->handle(3), QPointF(10, 10));
    // The centre is read from the scene, so the turn is measured about the place where the rotated
    // frame lies.
    dragScene(&c.view, {press, turned(press, 25, c.frame->sceneBoundingRect().center())});
    QCOMPARE(c.owner.started, QList<double>{350});
    // Not normalised: several turns go beyond 360.
    QVERIFY(qAbs(c.frame->currentAngle() - 375) < 1e-9);
}

void TestControlRotate::inactiveHandlesLetThePressThrough()
{
    Canvas c;
    RotationItemHandle *handle = c.frame->handle(0);
    QVERIFY(handle->hasCursor());
    c.frame->setHandlesVisible(false);
    QVERIFY(!handle->hasCursor());

    // A selectable item under the whole scene acts as a detector: a press that gets past the
    // handles selects it. Its low z value keeps it beneath the frame.
    auto *below = new QGraphicsRectItem(QRectF(-500, -500, 1500, 1500));
    below->setZValue(-10);
    below->setFlag(QGraphicsItem::ItemIsSelectable);
    c.scene.addItem(below);
    dragScene(&c.view, {c.outsideTopLeft(), turned(c.outsideTopLeft(), 20)});
    QVERIFY(c.owner.started.isEmpty());
    QVERIFY(c.owner.changed.isEmpty());
    QVERIFY(below->isSelected());
}

void TestControlRotate::squaresKeepTheirScreenSize_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("angle");
    QTest::newRow("zoom 0.25") << 0.25 << 0.0;
    QTest::newRow("zoom 1, turned") << 1.0 << 30.0;
    QTest::newRow("zoom 4, turned") << 4.0 << 30.0;
}

void TestControlRotate::squaresKeepTheirScreenSize()
{
    QFETCH(double, zoom);
    QFETCH(double, angle);
    Canvas c(zoom);
    c.frame->setAngle(angle);
    c.frame->setRotation(angle);

    // Taken at the row's angle, before the frame is set back to 0 at the end.
    const QPixmap upright = c.frame->handle(1)->handleCursor().pixmap();
    for (int i = 0; i < 4; ++i) {
        RotationItemHandle *handle = c.frame->handle(i);
        // Rounded to whole pixels, since zooming and turning leave small fractions.
        QCOMPARE(viewSize(&c.view, handle, handle->rect()).toSize(), QSize(30, 30));
        QCOMPARE(handle->rotation(), angle);
    }
    // The grab area: the four squares, 30 view pixels outside the corners.
    const double side = 30 / zoom;
    QCOMPARE(c.frame->shape().boundingRect(), QRectF(0, 0, 200, 100).adjusted(-side, -side, side, side));
    // The middle of the top-right square, (215, -15) in the frame's coordinates at zoom 1.
    const QPointF inSquare = c.frame->mapToScene(QPointF(200 + side / 2, -side / 2));
    QVERIFY(c.frame->mapToScene(c.frame->shape()).contains(inSquare));
    // The middle of the frame is not part of the grab area, although it lies within the shape's
    // bounding rectangle.
    QVERIFY(!c.frame->mapToScene(c.frame->shape()).contains(c.frame->mapToScene(QPointF(100, 50))));
    // At angle 0 the cursor would be compared with itself. For turned rows, setting the angle
    // alone must change the cursor's pixmap, which is seen by its size.
    if (angle != 0) {
        c.frame->setAngle(0);
        QVERIFY(c.frame->handle(1)->handleCursor().pixmap().size() != upright.size());
    }
}

EDITOR_THEMED_TEST_MAIN(TestControlRotate)
#include "tst_controlrotate.moc"
