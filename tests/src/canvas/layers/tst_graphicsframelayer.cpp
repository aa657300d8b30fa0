/*
 * Checks that the frame layer is a ring one unit wide around the root picture, and that it follows
 * when the picture is replaced or another one is opened. Both tests take the layer from the scene
 * of a document fixture, make it visible and probe points on either side of the picture's edge.
 * Later checks reuse the same layer pointer, so the layer has to outlive the root picture it is
 * bound to.
 */
#include "app/application.h"
#include "canvas/layers/graphicsframelayer.h"
#include "canvas/renderengine.h"
#include "document/graphicsobject.h"
#include "document/graphicsrootitem.h"

#include "../../document/documentfixture.h"

#include <QtTest>

class TestGraphicsFrameLayer : public QObject
{
    Q_OBJECT

private slots:
    void ringAroundThePicture_data();
    void ringAroundThePicture();
    void followsThePicture();
};

void TestGraphicsFrameLayer::ringAroundThePicture_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("hit");

    QTest::newRow("middle") << QPointF(500, 400) << false;
    // For a picture 1000 wide the left part of the ring covers x -1 to 0, and the right part 1000
    // to 1001. So 1.5 misses it, while -0.5 and 1000.5 hit.
    QTest::newRow("one pixel in") << QPointF(1.5, 400) << false;
    QTest::newRow("just outside, left") << QPointF(-0.5, 400) << true;
    QTest::newRow("just outside, right") << QPointF(1000.5, 799) << true;
    QTest::newRow("far outside") << QPointF(1010, 400) << false;
}

void TestGraphicsFrameLayer::ringAroundThePicture()
{
    QFETCH(QPointF, point);
    QFETCH(bool, hit);

    DocumentFixture f(QSize(1000, 800));
    GraphicsFrameLayer *frame = f.scene()->frameLayer();
    // One unit more on each side: 1000 + 2 by 800 + 2.
    QCOMPARE(frame->boundingRect(), QRectF(-1, -1, 1002, 802));
    // QGraphicsScene::items() leaves hidden items out, so the ring must be shown before it can be
    // found.
    frame->setVisible(true);
    QCOMPARE(frame->contains(frame->mapFromScene(point)), hit);
    // The item's own test takes local coordinates and the scene's lookup takes scene ones; the two
    // must agree.
    QCOMPARE(f.scene()->items(point).contains(frame), hit);
}

void TestGraphicsFrameLayer::followsThePicture()
{
    DocumentFixture f(QSize(300, 200));
    GraphicsFrameLayer *frame = f.scene()->frameLayer();
    frame->setVisible(true);
    QVERIFY(f.scene()->items(QPointF(300.5, 50)).contains(frame));
    QCOMPARE(frame->root(), f.scene()->rootItem());
    QCOMPARE(frame->source().size(), QSize(300, 200));
    QCOMPARE(frame->picture(), frame->source());

    // A new root picture refreshes the copies and the ring.
    QImage replaced(500, 100, QImage::Format_ARGB32);
    replaced.fill(Qt::red);
    f.document.setRootImage(replaced, false);
    QCOMPARE(frame->source().pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(frame->picture().size(), QSize(500, 100));
    QCOMPARE(frame->boundingRect(), QRectF(-1, -1, 502, 102));
    // The picture now reaches to 500, so the old edge point at 300.5 lies inside it and the ring
    // is hit at 500.5 instead.
    QVERIFY(!f.scene()->items(QPointF(300.5, 50)).contains(frame));
    QVERIFY(f.scene()->items(QPointF(500.5, 50)).contains(frame));

    // Opening another picture binds the layer to the new root.
    f.open(QSize(64, 48));
    // The scene is asked for its root item again, because the one compared earlier belonged to the
    // previous picture.
    QCOMPARE(frame->root(), f.scene()->rootItem());
    QCOMPARE(frame->source().size(), QSize(64, 48));
    QCOMPARE(frame->boundingRect(), QRectF(-1, -1, 66, 50));
}

int main(int argc, char **argv)
{
    // The application object comes first, as the fixture's widgets need it.
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TestGraphicsFrameLayer"));
    TestGraphicsFrameLayer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_graphicsframelayer.moc"
