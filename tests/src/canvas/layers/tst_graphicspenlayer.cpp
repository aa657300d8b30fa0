#include "../../document/documentfixture.h"
#include "canvas/layers/graphicspenlayer.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/graphicsobject.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QUndoStack>
#include <QtTest>

namespace {

// A mouse event as the scene's router hands it to the layer.
bool sendMouse(GraphicsPenLayer *layer, QEvent::Type type, const QPointF &at, Qt::MouseButton button)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(at);
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : button);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(button));
    return layer->event(&event);
}

void stroke(GraphicsPenLayer *layer, const QList<QPointF> &points, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(layer, QEvent::GraphicsSceneMousePress, points.first(), button);
    for (int i = 1; i < points.size(); ++i)
        sendMouse(layer, QEvent::GraphicsSceneMouseMove, points.at(i), button);
    sendMouse(layer, QEvent::GraphicsSceneMouseRelease, points.last(), button);
}

void setPen(GraphicsPenLayer *layer, double size, int opacity, const QColor &color)
{
    layer->setValue(QLatin1String("Size"), size);
    layer->setValue(QLatin1String("Opacity"), opacity);
    layer->setValue(QLatin1String("FillColor"), color);
    layer->setValue(QLatin1String("PenAllowed"), true);
}

// The canvas pixel under a layer point.
int alphaAt(const QImage &canvas, const GraphicsPenLayer *layer, const QPointF &at)
{
    const QPointF pixel = at * layer->scale();
    return qAlpha(canvas.pixel(int(pixel.x()), int(pixel.y())));
}

// What the layer shows, in layer units.
QImage rendered(GraphicsPenLayer *layer)
{
    QImage image(layer->rect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    layer->paint(&painter, nullptr, nullptr);
    return image;
}

// An X drawn in one stroke, and the point where it crosses itself.
const QList<QPointF> kCross{{20, 20}, {80, 80}, {80, 20}, {20, 80}};
const QPointF kCrossing(50, 50);
const QPointF kOnLine(35, 35);

} // namespace

class TestGraphicsPenLayer : public QObject
{
    Q_OBJECT
private slots:
    void canvasSize_data();
    void canvasSize();
    void clickLeavesADot();
    void oneStrokeHasOneOpacity();
    void rightButtonErases();
    void refusedInput();
    void strokesAreUndoSteps();
};

void TestGraphicsPenLayer::canvasSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("canvas");

    QTest::newRow("1000 x 500") << QSize(1000, 500) << 8.0 << QSize(8000, 4000);
    QTest::newRow("6000 x 4000") << QSize(6000, 4000) << 1.0 << QSize(6000, 4000);
    QTest::newRow("400 x 300") << QSize(400, 300) << 4000.0 / 300 << QSize(5333, 4000);
    // A strip would ask for 400000 x 4000: its long side is held to 16384.
    QTest::newRow("1000 x 10 strip") << QSize(1000, 10) << 16.384 << QSize(16384, 164);
    QTest::newRow("10 x 1000 tall strip") << QSize(10, 1000) << 4.0 << QSize(40, 4000);
    QTest::newRow("wide beyond the budget") << QSize(12000, 4000) << std::sqrt(32.0 * 1024 * 1024 / 48e6)
                                            << QSize(10033, 3344);
    QTest::newRow("empty") << QSize(0, 0) << 1.0 << QSize();
}

void TestGraphicsPenLayer::canvasSize()
{
    QFETCH(QSize, picture);
    QFETCH(double, scale);
    QFETCH(QSize, canvas);

    GraphicsPenLayer layer;
    layer.setCanvasSize(picture);
    QCOMPARE(layer.rect(), QRectF(QPointF(0, 0), QSizeF(picture)));
    QVERIFY(qAbs(layer.scale() - scale) < 1e-9);
    QCOMPARE(layer.canvasSize(), canvas);
    QVERIFY(qint64(canvas.width()) * canvas.height() <= 32LL * 1024 * 1024);
    // Nothing is allocated before something is drawn.
    QVERIFY(layer.canvas().isNull());
    QVERIFY(layer.isEmpty());
}

void TestGraphicsPenLayer::clickLeavesADot()
{
    GraphicsPenLayer layer;
    layer.setCanvasSize(QSize(100, 100));
    setPen(&layer, 10, 100, Qt::red);
    stroke(&layer, {QPointF(50, 50)});
    QCOMPARE(layer.strokes().size(), 1);
    QVERIFY(!layer.isEmpty());
    const QImage canvas = layer.canvas().toImage();
    QCOMPARE(canvas.size(), QSize(4000, 4000));
    QCOMPARE(alphaAt(canvas, &layer, QPointF(50, 50)), 255);
    QCOMPARE(QColor(canvas.pixel(2000, 2000)).red(), 255);
    // Round, of the stroke's width: in at 4 units on the axis, out at 4 on the diagonal.
    QCOMPARE(alphaAt(canvas, &layer, QPointF(54, 50)), 255);
    QCOMPARE(alphaAt(canvas, &layer, QPointF(54, 54)), 0);
    QCOMPARE(alphaAt(canvas, &layer, QPointF(56, 50)), 0);
}

void TestGraphicsPenLayer::oneStrokeHasOneOpacity()
{
    GraphicsPenLayer layer;
    layer.setCanvasSize(QSize(100, 100));
    setPen(&layer, 6, 50, Qt::black);

    // While the stroke is drawn live...
    sendMouse(&layer, QEvent::GraphicsSceneMousePress, kCross.first(), Qt::LeftButton);
    for (int i = 1; i < kCross.size(); ++i)
        sendMouse(&layer, QEvent::GraphicsSceneMouseMove, kCross.at(i), Qt::LeftButton);
    const QImage live = rendered(&layer);
    QVERIFY(qAbs(qAlpha(live.pixel(50, 50)) - 128) <= 2);
    QCOMPARE(qAlpha(live.pixel(50, 50)), qAlpha(live.pixel(35, 35)));
    // ...and once it is baked into the canvas.
    sendMouse(&layer, QEvent::GraphicsSceneMouseRelease, kCross.last(), Qt::LeftButton);
    QImage canvas = layer.canvas().toImage();
    QCOMPARE(alphaAt(canvas, &layer, kCrossing), alphaAt(canvas, &layer, kOnLine));
    const int single = alphaAt(canvas, &layer, kOnLine);
    QVERIFY(qAbs(single - 128) <= 2);

    // Two strokes over each other are darker where they meet.
    layer.clear();
    layer.setCanvasSize(QSize(100, 100));
    stroke(&layer, {kCross.at(0), kCross.at(1)});
    stroke(&layer, {kCross.at(2), kCross.at(3)});
    canvas = layer.canvas().toImage();
    QVERIFY(alphaAt(canvas, &layer, kCrossing) > single + 50);
    QCOMPARE(alphaAt(canvas, &layer, kOnLine), single);
}

void TestGraphicsPenLayer::rightButtonErases()
{
    GraphicsPenLayer layer;
    layer.setCanvasSize(QSize(100, 100));
    setPen(&layer, 10, 100, Qt::blue);
    stroke(&layer, {QPointF(10, 50), QPointF(90, 50)});
    QVERIFY(!layer.isEmpty());

    // A wider erasing stroke across the middle clears to full transparency.
    layer.setValue(QLatin1String("Size"), 20);
    stroke(&layer, {QPointF(50, 20), QPointF(50, 80)}, Qt::RightButton);
    QCOMPARE(layer.strokes().size(), 2);
    QVERIFY(layer.strokes().last().erase);
    QImage canvas = layer.canvas().toImage();
    QCOMPARE(alphaAt(canvas, &layer, QPointF(50, 50)), 0);
    QCOMPARE(alphaAt(canvas, &layer, QPointF(20, 50)), 255);

    // So does a transparent colour; what only erases leaves the layer empty.
    layer.setValue(QLatin1String("Size"), 30);
    layer.setValue(QLatin1String("FillColor"), QColor(0, 0, 0, 0));
    stroke(&layer, {QPointF(0, 50), QPointF(100, 50)});
    QVERIFY(layer.strokes().last().erase);
    QVERIFY(layer.isEmpty());

    GraphicsPenLayer erasing;
    erasing.setCanvasSize(QSize(100, 100));
    setPen(&erasing, 10, 100, Qt::blue);
    stroke(&erasing, {QPointF(10, 50), QPointF(90, 50)}, Qt::RightButton);
    QVERIFY(erasing.isEmpty());
}

void TestGraphicsPenLayer::refusedInput()
{
    GraphicsPenLayer layer;
    layer.setCanvasSize(QSize(100, 100));
    setPen(&layer, 10, 100, Qt::black);
    QVERIFY(!layer.shape().isEmpty());
    QVERIFY(!sendMouse(&layer, QEvent::GraphicsSceneMousePress, QPointF(50, 50), Qt::MiddleButton));
    QVERIFY(!sendMouse(&layer, QEvent::GraphicsSceneMouseMove, QPointF(60, 50), Qt::MiddleButton));
    QVERIFY(!sendMouse(&layer, QEvent::GraphicsSceneMouseRelease, QPointF(60, 50), Qt::MiddleButton));
    QVERIFY(layer.strokes().isEmpty());

    // Without the pen allowed, clicks fall through to what is under the layer.
    layer.setValue(QLatin1String("PenAllowed"), false);
    QVERIFY(layer.shape().isEmpty());
    QVERIFY(!sendMouse(&layer, QEvent::GraphicsSceneMousePress, QPointF(50, 50), Qt::LeftButton));
    QVERIFY(!sendMouse(&layer, QEvent::GraphicsSceneMouseRelease, QPointF(50, 50), Qt::LeftButton));
    QVERIFY(layer.strokes().isEmpty());
    QVERIFY(layer.canvas().isNull());
}

void TestGraphicsPenLayer::strokesAreUndoSteps()
{
    DocumentFixture f(QSize(200, 100));
    GraphicsPenLayer *layer = f.scene()->penLayer();
    QVERIFY(layer);
    QVERIFY(layer->canvas().isNull());
    setPen(layer, 4, 100, Qt::black);
    f.document.setTool(Enums::Tool::Pen);
    QUndoStack *stack = f.document.commandManager()->mainStack();

    // Through the scene, as the mouse gives it.
    const QList<QList<QPointF>> strokes{{{20, 20}, {60, 20}}, {{20, 50}, {60, 50}}, {{20, 80}, {60, 80}}};
    for (const QList<QPointF> &points : strokes) {
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setScenePos(layer->mapToScene(points.first()));
        press.setButton(Qt::LeftButton);
        press.setButtons(Qt::LeftButton);
        QVERIFY(QApplication::sendEvent(f.scene(), &press));
        QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
        move.setScenePos(layer->mapToScene(points.last()));
        move.setButtons(Qt::LeftButton);
        QApplication::sendEvent(f.scene(), &move);
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setScenePos(layer->mapToScene(points.last()));
        release.setButton(Qt::LeftButton);
        QApplication::sendEvent(f.scene(), &release);
    }
    QCOMPARE(stack->count(), 3);
    QCOMPARE(layer->strokes().size(), 3);
    QCOMPARE(f.scene()->itemAt(QPointF(40, 40), QTransform()), layer);
    // Not allowed, it is not under the pointer for anyone.
    layer->setValue(QLatin1String("PenAllowed"), false);
    QVERIFY(f.scene()->itemAt(QPointF(40, 40), QTransform()) != layer);
    QVERIFY(!f.scene()->items(QPointF(40, 40)).contains(layer));
    layer->setValue(QLatin1String("PenAllowed"), true);
    QVERIFY(f.document.hasObjects());
    QVERIFY(f.document.isModified());

    const auto drawnAt = [layer](double y) { return alphaAt(layer->canvas().toImage(), layer, QPointF(40, y)) > 0; };
    QVERIFY(drawnAt(20) && drawnAt(50) && drawnAt(80));
    stack->undo();
    QCOMPARE(layer->strokes().size(), 2);
    QCOMPARE(layer->strokes().last().path.elementAt(0).y, 50.0);
    QVERIFY(drawnAt(20) && drawnAt(50) && !drawnAt(80));
    stack->undo();
    stack->undo();
    QVERIFY(layer->strokes().isEmpty());
    QVERIFY(!f.document.hasObjects());

    stack->redo();
    stack->redo();
    QCOMPARE(layer->strokes().size(), 2);
    QVERIFY(drawnAt(20) && drawnAt(50) && !drawnAt(80));

    // A new picture drops the drawing.
    f.open(QSize(300, 300));
    QVERIFY(layer->strokes().isEmpty());
    QVERIFY(layer->canvas().isNull());
    QCOMPARE(layer->canvasSize(), QSize(4000, 4000));
}

QTEST_MAIN(TestGraphicsPenLayer)
#include "tst_graphicspenlayer.moc"
