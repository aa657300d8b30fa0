/*
 * Checks how GraphicsViewZoom scales a WorkplaceView: around the pointer with Ctrl and the wheel,
 * by steps and set scales within limits, and by fitting the scene. Each test builds its own
 * Zoomed, then sends it events or calls the zoom object directly. Results are read back from the
 * view: the scale from its transform, the position by mapping a remembered scene point to the
 * viewport, and the notices through a spy on zoomChanged. A spy counts only what follows its
 * construction, so the place where it is made decides the expected count.
 */
#include "canvas/graphicsviewzoom.h"
#include "canvas/workplaceview.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <cmath>
#include <limits>

namespace {

// The editor's set-up: a frameless view without scroll bars, limits 0.05 and 10.
struct Zoomed
{
    explicit Zoomed(const QRectF &sceneRect = QRectF(0, 0, 4000, 3000))
    {
        scene.setSceneRect(sceneRect);
        view.setScene(&scene);
        // Without a frame and scroll bars the viewport keeps the full 800 x 500 at every scale,
        // which the expected fit scale relies on.
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(800, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Owned by the view, which becomes its parent, so the destructor does not delete it.
        zoom = new GraphicsViewZoom(&view);
        zoom->setMinimumScale(0.05);
        zoom->setMaximumScale(10);
    }
    // Members go in reverse order, the view before the scene; the view lets go of the scene while
    // both are still whole.
    ~Zoomed() { view.setScene(nullptr); }

    double scale() const { return view.transform().m11(); }
    void move(const QPoint &pos)
    {
        QMouseEvent event(QEvent::MouseMove, pos, view.viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }
    // Through the window system, so that the application's modifier state follows.
    void wheel(const QPoint &pos, int delta, Qt::KeyboardModifiers modifiers)
    {
        QWidget *window = view.window();
        const QPoint local = view.viewport()->mapTo(window, pos);
        QWindowSystemInterface::handleWheelEvent(window->windowHandle(), local, window->mapToGlobal(local),
                                                 QPoint(), QPoint(0, delta), modifiers);
        QCoreApplication::processEvents();
    }

    QGraphicsScene scene;
    WorkplaceView view;
    GraphicsViewZoom *zoom = nullptr;
};

} // namespace

class TestGraphicsViewZoom : public QObject
{
    Q_OBJECT
private slots:
    void ctrlWheelKeepsThePointUnderThePointer();
    void otherModifiersScroll();
    void clampsAtTheLimits();
    void fitMayGoBelowTheMinimum();
    void jitterKeepsTheAnchor();
    void sceneThatFitsIsCentred();
    void scaleThatIsNoNumberIsIgnored();
    void handDrag();
};

void TestGraphicsViewZoom::ctrlWheelKeepsThePointUnderThePointer()
{
    Zoomed z;
    QSignalSpy zoomed(&z.view, &WorkplaceView::zoomChanged);
    z.view.centerOn(2000, 1500);
    const QPoint pointer(200, 120);
    const QPointF under = z.view.mapToScene(pointer);

    z.wheel(pointer, 120, Qt::ControlModifier);
    // One wheel step of 120 multiplies the scale by 1.0015 to the power 120, about 1.197. The step
    // back divides by the same factor and so returns to 1.
    QVERIFY(qAbs(z.scale() - std::pow(1.0015, 120)) < 1e-9);
    QVERIFY(qAbs(z.scale() - 1.197) < 0.001);
    // Scroll bars hold whole numbers, so the point may land about a pixel off.
    QVERIFY(QLineF(z.view.mapFromScene(under), pointer).length() <= 1.5);
    QCOMPARE(zoomed.count(), 1);
    QCOMPARE(zoomed.at(0).at(0).toDouble(), z.scale());

    z.wheel(pointer, -120, Qt::ControlModifier);
    QVERIFY(qAbs(z.scale() - 1.0) < 1e-9);
    QVERIFY(QLineF(z.view.mapFromScene(under), pointer).length() <= 1.5);
}

void TestGraphicsViewZoom::otherModifiersScroll()
{
    Zoomed z;
    z.view.centerOn(2000, 1500);
    QSignalSpy zoomed(&z.view, &WorkplaceView::zoomChanged);
    const int before = z.view.verticalScrollBar()->value();
    z.wheel(QPoint(300, 200), -120, Qt::ControlModifier | Qt::ShiftModifier);
    z.wheel(QPoint(300, 200), -120, Qt::NoModifier);
    QCOMPARE(z.scale(), 1.0);
    QCOMPARE(zoomed.count(), 0);
    QVERIFY(z.view.verticalScrollBar()->value() > before);
}

void TestGraphicsViewZoom::clampsAtTheLimits()
{
    Zoomed z;
    QSignalSpy zoomed(&z.view, &WorkplaceView::zoomChanged);
    z.zoom->setScale(9.5);
    QCOMPARE(z.scale(), 9.5);
    // With true the step is a share of the current scale: 9.5 * 1.1 = 10.45, cut to 10. Adding 0.1
    // would only give 9.6.
    z.zoom->zoomBy(0.1, true);
    QCOMPARE(z.scale(), 10.0);
    const QTransform atLimit = z.view.transform();
    z.zoom->zoomBy(0.1, true);
    QCOMPARE(z.view.transform(), atLimit);
    // The unchanged scale is still reported.
    QCOMPARE(zoomed.count(), 3);
    QCOMPARE(zoomed.last().at(0).toDouble(), 10.0);

    z.zoom->setScale(0.001);
    QCOMPARE(z.scale(), 0.05);
    // With false the step is added: 0.05 - 0.5 is negative and would mirror the view if it were
    // not clamped.
    z.zoom->zoomBy(-0.5, false);
    QCOMPARE(z.scale(), 0.05);
}

void TestGraphicsViewZoom::fitMayGoBelowTheMinimum()
{
    Zoomed z(QRectF(0, 0, 40000, 20000));
    z.zoom->fitToView();
    QVERIFY(z.scale() < 0.05);
    // The tighter side decides: 800 / 40000 = 0.02 against 500 / 20000 = 0.025.
    QVERIFY(qAbs(z.scale() - 0.02) < 0.001);
    // The whole scene is visible.
    QVERIFY(z.view.visibleSceneRect().adjusted(-1, -1, 1, 1).contains(z.scene.sceneRect()));
    // Zooming out from a fit below the minimum enlarges: 0.02 * 0.9 = 0.018 is raised to 0.05.
    z.zoom->zoomBy(-0.1, true);
    QCOMPARE(z.scale(), 0.05);
}

void TestGraphicsViewZoom::jitterKeepsTheAnchor()
{
    Zoomed z;
    z.view.centerOn(2000, 1500);
    z.move(QPoint(100, 100));
    const QPointF anchor = z.view.mapToScene(QPoint(100, 100));
    // Five pixels each way count as jitter, so the zoom still holds the scene point taken at (100,
    // 100).
    z.move(QPoint(105, 95));
    z.zoom->zoomBy(0.5, false);
    QCOMPARE(z.scale(), 1.5);
    QVERIFY(QLineF(z.view.mapFromScene(anchor), QPointF(100, 100)).length() <= 1.5);

    // A larger move takes the new point.
    z.move(QPoint(400, 300));
    const QPointF next = z.view.mapToScene(QPoint(400, 300));
    z.zoom->zoomBy(-0.2, false);
    QVERIFY(QLineF(z.view.mapFromScene(next), QPointF(400, 300)).length() <= 1.5);
}

void TestGraphicsViewZoom::sceneThatFitsIsCentred()
{
    Zoomed z(QRectF(0, 0, 200, 100));
    // Even at 3.0 the scene is 600 x 300 and fits into 800 x 500, so there is room to centre it.
    for (double scale : {0.5, 2.0, 3.0}) {
        z.zoom->setScale(scale);
        QCOMPARE(z.scale(), scale);
        QVERIFY(QLineF(z.view.visibleSceneRect().center(), QPointF(100, 50)).length() < 1);
    }
    // About 3.59 after this step, 718 x 359 on screen: still fitting, so centring wins over the
    // pointer.
    z.wheel(QPoint(10, 10), 120, Qt::ControlModifier);
    QVERIFY(QLineF(z.view.visibleSceneRect().center(), QPointF(100, 50)).length() < 1);
}

void TestGraphicsViewZoom::scaleThatIsNoNumberIsIgnored()
{
    Zoomed z;
    z.zoom->setScale(2);
    QSignalSpy zoomed(&z.view, &WorkplaceView::zoomChanged);
    z.zoom->setScale(std::numeric_limits<double>::quiet_NaN());
    z.zoom->setScale(std::numeric_limits<double>::infinity());
    // Infinity is dropped, not clamped to the maximum of 10.
    z.zoom->zoomBy(std::numeric_limits<double>::infinity(), true);
    z.zoom->zoomBy(std::numeric_limits<double>::quiet_NaN(), false);
    z.zoom->applyScale(-std::numeric_limits<double>::infinity());
    QCOMPARE(z.scale(), 2.0);
    QCOMPARE(zoomed.count(), 0);
}

void TestGraphicsViewZoom::handDrag()
{
    Zoomed z;
    z.zoom->setHandDrag(true);
    QCOMPARE(z.view.dragMode(), QGraphicsView::ScrollHandDrag);
    // A view that is not interactive passes no mouse events to its items, so a drag that starts on
    // an item scrolls too.
    QVERIFY(!z.view.isInteractive());
    z.zoom->setHandDrag(false);
    QCOMPARE(z.view.dragMode(), QGraphicsView::NoDrag);
    QVERIFY(z.view.isInteractive());
    QCOMPARE(z.zoom->parent(), &z.view);
    // Without tracking, moves arrive only while a button is held.
    QVERIFY(z.view.hasMouseTracking());
}

QTEST_MAIN(TestGraphicsViewZoom)
#include "tst_graphicsviewzoom.moc"
