/*
 * Checks the pen layer: the size of its canvas, how strokes and erasing mark it, undo, and what
 * happens when the picture changes or memory runs out. Some tests hand mouse events straight to a
 * bare layer with stroke(), where the return value can be read; others send them through the scene
 * of a document with sceneStroke(), so that routing and undo steps take part. Points are given in
 * layer units, while the canvas is larger by layer.scale(); alphaAt() converts between them. A
 * layer needs a picture size and then setPen() before it accepts a stroke.
 */
#include "../../document/documentfixture.h"
#include "../../editorthemedtest.h"
#include "../outofmemory.h"
#include "canvas/controls/controlcrop.h"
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
    // In Qt a move names no causing button, only the buttons held down, and a release names its
    // button but no longer holds it. The two fields are therefore filled by the type of event.
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : button);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(button));
    // Calls event() directly, so its result tells whether the layer took the event.
    return layer->event(&event);
}

// The list must not be empty. One point gives a press and a release with no move between them,
// which is a click.
void stroke(GraphicsPenLayer *layer, const QList<QPointF> &points, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(layer, QEvent::GraphicsSceneMousePress, points.first(), button);
    for (int i = 1; i < points.size(); ++i)
        sendMouse(layer, QEvent::GraphicsSceneMouseMove, points.at(i), button);
    sendMouse(layer, QEvent::GraphicsSceneMouseRelease, points.last(), button);
}

// A stroke through the scene, as the mouse gives it under the pen tool.
void sceneStroke(QGraphicsScene *scene, const QList<QPointF> &points)
{
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setScenePos(points.first());
    press.setButton(Qt::LeftButton);
    press.setButtons(Qt::LeftButton);
    // sendEvent() delivers at once, so the stroke is finished when this function returns.
    QApplication::sendEvent(scene, &press);
    for (int i = 1; i < points.size(); ++i) {
        QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
        move.setScenePos(points.at(i));
        move.setButtons(Qt::LeftButton);
        QApplication::sendEvent(scene, &move);
    }
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setScenePos(points.last());
    release.setButton(Qt::LeftButton);
    QApplication::sendEvent(scene, &release);
}

// The picture as the canvas shows it, objects and drawing included.
QImage shownPicture(QGraphicsScene *scene, const QSize &picture)
{
    QImage image(picture, QImage::Format_ARGB32);
    // White stands for the background, so that a place left undrawn has a high blue value and is
    // told apart from a red stroke.
    image.fill(Qt::white);
    QPainter painter(&image);
    scene->render(&painter, QRectF(image.rect()), QRectF(QPointF(0, 0), QSizeF(picture)));
    return image;
}

void setPen(GraphicsPenLayer *layer, double size, int opacity, const QColor &color)
{
    layer->setValue(QLatin1String("Size"), size);
    layer->setValue(QLatin1String("Opacity"), opacity);
    layer->setValue(QLatin1String("FillColor"), color);
    // Switching the pen on is also what makes the canvas, so the picture size has to be set before
    // this is called.
    layer->setValue(QLatin1String("PenAllowed"), true);
}

// The canvas pixel under a layer point.
int alphaAt(const QImage &canvas, const GraphicsPenLayer *layer, const QPointF &at)
{
    // With a 100 x 100 picture the scale is 40, so layer point (54, 50) reads canvas pixel (2160,
    // 2000).
    const QPointF pixel = at * layer->scale();
    return qAlpha(canvas.pixel(int(pixel.x()), int(pixel.y())));
}

// What the layer shows, in layer units.
QImage rendered(GraphicsPenLayer *layer)
{
    QImage image(layer->rect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Painted without a view, which makes it possible to see a stroke before its release; the
    // canvas does not have to hold it yet.
    layer->paint(&painter, nullptr, nullptr);
    return image;
}

// An X drawn in one stroke, and the point where it crosses itself.
const QList<QPointF> kCross{{20, 20}, {80, 80}, {80, 20}, {20, 80}};
const QPointF kCrossing(50, 50);
// On the first diagonal only, so the stroke covers it once, whereas it passes the crossing twice.
const QPointF kOnLine(35, 35);

} // namespace

class TestGraphicsPenLayer : public QObject
{
    Q_OBJECT
private slots:
    void canvasSize_data();
    void canvasSize();
    void switchedOnReadyForAStroke();
    void clickLeavesADot();
    void oneStrokeHasOneOpacity();
    void rightButtonErases();
    void refusedInput();
    void strokesAreUndoSteps();
    void strokeAcrossThePicture_data();
    void strokeAcrossThePicture();
    void noCanvasNoStroke();
    void keptStrokeLooksAsDrawn_data();
    void keptStrokeLooksAsDrawn();
};

// The expected scale brings the picture's height to 4000 and is lowered when the width would pass
// 16384 or the area 32 x 1024 x 1024 pixels. Sizes are rounded to whole pixels.
void TestGraphicsPenLayer::canvasSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("canvas");

    // 4000 / 500 is 8, and 8000 x 4000 is 32000000 pixels, just inside the limit of 33554432.
    QTest::newRow("1000 x 500") << QSize(1000, 500) << 8.0 << QSize(8000, 4000);
    QTest::newRow("6000 x 4000") << QSize(6000, 4000) << 1.0 << QSize(6000, 4000);
    QTest::newRow("400 x 300") << QSize(400, 300) << 4000.0 / 300 << QSize(5333, 4000);
    // A strip would ask for 400000 x 4000: its long side is held to 16384.
    QTest::newRow("1000 x 10 strip") << QSize(1000, 10) << 16.384 << QSize(16384, 164);
    // Only the height counts towards the 4000, so a tall strip gets a small scale and a canvas 40
    // wide.
    QTest::newRow("10 x 1000 tall strip") << QSize(10, 1000) << 4.0 << QSize(40, 4000);
    // The height alone would give a scale of 1 and 48000000 pixels. The square root spreads the
    // reduction over both sides: about 0.836, so 10033 x 3344.
    QTest::newRow("wide beyond the budget") << QSize(12000, 4000) << std::sqrt(32.0 * 1024 * 1024 / 48e6)
                                            << QSize(10033, 3344);
    // An empty picture gives no division by zero but a scale of 1 and an invalid canvas size.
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
    QCOMPARE(layer.pictureRect(), layer.rect());
    QVERIFY(qAbs(layer.scale() - scale) < 1e-9);
    QCOMPARE(layer.canvasSize(), canvas);
    // Widened to 64 bits before multiplying, so that a wrong, very large size cannot overflow and
    // pass.
    QVERIFY(qint64(canvas.width()) * canvas.height() <= 32LL * 1024 * 1024);
    // Nothing is allocated before something is drawn.
    QVERIFY(layer.canvas().isNull());
    QVERIFY(layer.isEmpty());
}

// The pen switched on has its canvas, and gets every pointer move, until it
// is switched off; a canvas with nothing drawn goes with it.
void TestGraphicsPenLayer::switchedOnReadyForAStroke()
{
    // The attribute is global to the application and its starting value may differ by platform, so
    // it is remembered and must come back.
    const bool merged = QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents);
    GraphicsPenLayer layer;
    layer.setCanvasSize(QSize(400, 300));
    setPen(&layer, 6, 100, Qt::red);
    // 4000 / 300 times 400 is 5333.3, rounded to 5333.
    QCOMPARE(layer.canvas().size(), QSize(5333, 4000));
    QVERIFY(!QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents));
    layer.setValue(QLatin1String("PenAllowed"), false);
    QVERIFY(layer.canvas().isNull());
    QCOMPARE(QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents), merged);

    setPen(&layer, 6, 100, Qt::red);
    // With a stroke on it the canvas has to stay when the pen goes off, unlike the blank one
    // above.
    stroke(&layer, {{20, 20}, {80, 80}});
    layer.setValue(QLatin1String("PenAllowed"), false);
    QVERIFY(!layer.canvas().isNull());
    QCOMPARE(QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents), merged);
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
    // The middle of the picture: 50 units times the scale of 40.
    QCOMPARE(QColor(canvas.pixel(2000, 2000)).red(), 255);
    // Round, of the stroke's width: in at 4 units on the axis, out at 4 on the diagonal.
    QCOMPARE(alphaAt(canvas, &layer, QPointF(54, 50)), 255);
    // The radius is 5. Four units along both axes is 5.66 from the centre and so outside the dot,
    // where a square end would still cover it.
    QCOMPARE(alphaAt(canvas, &layer, QPointF(54, 54)), 0);
    QCOMPARE(alphaAt(canvas, &layer, QPointF(56, 50)), 0);
}

void TestGraphicsPenLayer::oneStrokeHasOneOpacity()
{
    GraphicsPenLayer layer;
    layer.setCanvasSize(QSize(100, 100));
    // Half opacity is the telling case: a stroke painted piece by piece would be darker at its
    // joints and where it crosses itself.
    setPen(&layer, 6, 50, Qt::black);

    // While the stroke is drawn live...
    sendMouse(&layer, QEvent::GraphicsSceneMousePress, kCross.first(), Qt::LeftButton);
    for (int i = 1; i < kCross.size(); ++i)
        sendMouse(&layer, QEvent::GraphicsSceneMouseMove, kCross.at(i), Qt::LeftButton);
    const QImage live = rendered(&layer);
    // Half of 255 is about 128; the margin of 2 allows for rounding in the blending.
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
    // Two layers at half opacity leave a quarter uncovered, so the alpha is about 191 against 128
    // for one. The margin of 50 lies well within that gap.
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
    // Erasing is recorded as a stroke of its own and does not remove the one it covers.
    QCOMPARE(layer.strokes().size(), 2);
    QVERIFY(layer.strokes().last().erase);
    QImage canvas = layer.canvas().toImage();
    QCOMPARE(alphaAt(canvas, &layer, QPointF(50, 50)), 0);
    QCOMPARE(alphaAt(canvas, &layer, QPointF(20, 50)), 255);

    // So does a transparent colour; what only erases leaves the layer empty.
    layer.setValue(QLatin1String("Size"), 30);
    layer.setValue(QLatin1String("FillColor"), QColor(0, 0, 0, 0));
    // At 30 wide this covers y 35 to 65 over the whole width, more than the blue line's 45 to 55,
    // so no ink is left. isEmpty() is then true although strokes() still has entries.
    stroke(&layer, {QPointF(0, 50), QPointF(100, 50)});
    QVERIFY(layer.strokes().last().erase);
    QVERIFY(layer.isEmpty());

    GraphicsPenLayer erasing;
    erasing.setCanvasSize(QSize(100, 100));
    setPen(&erasing, 10, 100, Qt::blue);
    // Erasing where nothing was drawn must not count as a drawing either.
    stroke(&erasing, {QPointF(10, 50), QPointF(90, 50)}, Qt::RightButton);
    QVERIFY(erasing.isEmpty());
}

void TestGraphicsPenLayer::refusedInput()
{
    GraphicsPenLayer layer;
    layer.setCanvasSize(QSize(100, 100));
    setPen(&layer, 10, 100, Qt::black);
    // The shape is what the scene uses to find the item under the pointer: filled while the pen is
    // allowed, empty when it is not.
    QVERIFY(!layer.shape().isEmpty());
    // All three events of the middle button are refused, so no half-begun stroke remains.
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
    // With the pen tool chosen the scene passes its mouse events on to the layer.
    f.document.setTool(Enums::Tool::Pen);
    QUndoStack *stack = f.document.commandManager()->mainStack();

    // Through the scene, as the mouse gives it.
    const QList<QList<QPointF>> strokes{{{20, 20}, {60, 20}}, {{20, 50}, {60, 50}}, {{20, 80}, {60, 80}}};
    for (const QList<QPointF> &points : strokes)
        sceneStroke(f.scene(), points);
    // Each stroke from press to release makes exactly one undo step.
    QCOMPARE(stack->count(), 3);
    QCOMPARE(layer->strokes().size(), 3);
    // No stroke passes (40, 40); the lines lie at 20, 50 and 80. The layer takes the pointer over
    // its whole area, not only on its ink.
    QCOMPARE(f.scene()->itemAt(QPointF(40, 40), QTransform()), layer);
    // Not allowed, it is not under the pointer for anyone.
    layer->setValue(QLatin1String("PenAllowed"), false);
    QVERIFY(f.scene()->itemAt(QPointF(40, 40), QTransform()) != layer);
    QVERIFY(!f.scene()->items(QPointF(40, 40)).contains(layer));
    layer->setValue(QLatin1String("PenAllowed"), true);
    QVERIFY(f.document.hasObjects());
    QVERIFY(f.document.isModified());

    // Fetches the canvas anew at each call, since undo and redo change what is on it.
    const auto drawnAt = [layer](double y) { return alphaAt(layer->canvas().toImage(), layer, QPointF(40, y)) > 0; };
    QVERIFY(drawnAt(20) && drawnAt(50) && drawnAt(80));
    stack->undo();
    QCOMPARE(layer->strokes().size(), 2);
    // The undo took away the newest stroke, so the last one left is the middle one, which starts
    // at y 50.
    QCOMPARE(layer->strokes().last().path.elementAt(0).y, 50.0);
    QVERIFY(drawnAt(20) && drawnAt(50) && !drawnAt(80));
    stack->undo();
    stack->undo();
    QVERIFY(layer->strokes().isEmpty());
    QVERIFY(!f.document.hasObjects());

    // Two steps of three are redone, which shows that the strokes return in the order they were
    // drawn.
    stack->redo();
    stack->redo();
    QCOMPARE(layer->strokes().size(), 2);
    QVERIFY(drawnAt(20) && drawnAt(50) && !drawnAt(80));

    // A new picture drops the drawing.
    f.open(QSize(300, 300));
    QVERIFY(layer->strokes().isEmpty());
    QVERIFY(layer->canvas().isNull());
    // The new picture is 300 x 300, so its height again asks for 4000 and the canvas is square.
    QCOMPARE(layer->canvasSize(), QSize(4000, 4000));
}

void TestGraphicsPenLayer::strokeAcrossThePicture_data()
{
    // Each row lists its steps separated by a comma and a space, and the test carries them out in
    // that order.
    QTest::addColumn<QString>("change");
    QTest::newRow("turned") << "turn";
    QTest::newRow("cropped") << "crop";
    QTest::newRow("resized") << "resize";
    QTest::newRow("turned after a crop") << "crop, turn";
    QTest::newRow("another picture after a resize") << "resize, open";
}

void TestGraphicsPenLayer::strokeAcrossThePicture()
{
    QFETCH(QString, change);
    DocumentFixture f(QSize(400, 300));
    GraphicsPenLayer *layer = f.scene()->penLayer();
    setPen(layer, 6, 100, Qt::red);
    f.document.setTool(Enums::Tool::Pen);
    CommandManager *manager = f.document.commandManager();
    sceneStroke(f.scene(), {{20, 150}, {120, 150}});
    // value() gives an empty path when there is no stroke, so a failed first stroke does not crash
    // here.
    const QPainterPath earlier = layer->strokes().value(0).path;

    for (const QString &step : change.split(QStringLiteral(", "))) {
        if (step == "turn") {
            manager->rotate(1);
        } else if (step == "crop") {
            auto *crop = qobject_cast<ControlCrop *>(f.scene()->control(AbstractControl::ControlCropId));
            // Crops to 200 x 150, starting at (100, 50) of the 400 x 300 picture.
            crop->setCropRect(QRectF(100, 50, 200, 150));
            manager->cropByControl();
        } else if (step == "resize") {
            manager->resize(QSize(200, 150), QRect());
        } else {
            f.open(QSize(600, 600));
        }
    }
    // Read from the root object after the changes, as the points below depend on the new size.
    const QSize picture = f.document.rootObject()->valueAs<QImage>(QLatin1String("Image")).size();
    // Strokes already drawn are not transformed; a new picture has none.
    if (change.endsWith("open"))
        QVERIFY(layer->strokes().isEmpty());
    else
        QCOMPARE(layer->strokes().value(0).path, earlier);

    // Corner to corner: drawn all the way.
    const QPointF from(picture.width() * 0.03, picture.height() * 0.03);
    // For the cropped 200 x 150 picture the stroke runs from (6, 4.5) to (194, 145.5). A layer
    // that kept its former area or offset would lose an end of it.
    const QPointF to(picture.width() * 0.97, picture.height() * 0.97);
    sceneStroke(f.scene(), {from, to});
    const QImage shown = shownPicture(f.scene(), picture);
    // Near both ends and in the middle, so a stroke cut short at either side is noticed.
    for (double t : {0.02, 0.5, 0.98}) {
        const QPoint at = (from + (to - from) * t).toPoint();
        const QColor colour = shown.pixelColor(at);
        QVERIFY2(colour.red() > 200 && colour.blue() < 100,
                 qPrintable(QStringLiteral("%1 at (%2, %3)").arg(colour.name()).arg(at.x()).arg(at.y())));
    }
}

void TestGraphicsPenLayer::noCanvasNoStroke()
{
    // The limit on address space holds for a whole process, so the parent only starts this same
    // test in a child and reports its output. In the child inChild() is true and the code below
    // runs.
    if (!OutOfMemory::inChild()) {
        QByteArray output;
        QVERIFY2(OutOfMemory::passesInChild("noCanvasNoStroke", &output), output.constData());
        return;
    }
    // Its canvas is 5333 x 4000 pixels: far more than the margin below.
    DocumentFixture f(QSize(400, 300));
    GraphicsPenLayer *layer = f.scene()->penLayer();
    QUndoStack *stack = f.document.commandManager()->mainStack();
    // Collects the texts of the message boxes, and must exist before the first one can appear.
    EditorTest::Answers boxes;
    {
        // 32 << 20 bytes is 32 MiB of room. At four bytes a pixel the canvas needs 5333 x 4000 x
        // 4, about 81 MiB. The limit lasts until the end of this block.
        AddressSpaceLimit limit(32 << 20);
        QVERIFY(limit.isActive());
        // The pen is switched on without the room for its canvas.
        setPen(layer, 6, 100, Qt::red);
        f.document.setTool(Enums::Tool::Pen);
        QVERIFY(layer->canvas().isNull());
        // The stroke has no canvas to go to; it must be dropped whole, with no undo step and no
        // modified mark.
        sceneStroke(f.scene(), {{50, 50}, {150, 100}});
    }
    QVERIFY(layer->strokes().isEmpty());
    QCOMPARE(stack->count(), 0);
    QVERIFY(!f.document.isModified());
    // Both switching on and drawing ran short of memory, yet the user is told once.
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().contains(QStringLiteral("Недостаточно памяти")), qPrintable(boxes.texts.first()));

    // With the memory back the same stroke is drawn and recorded.
    sceneStroke(f.scene(), {{50, 50}, {150, 100}});
    QCOMPARE(layer->strokes().size(), 1);
    QCOMPARE(stack->count(), 1);
    // Still the one message from before: a stroke that succeeds adds none.
    QCOMPARE(boxes.texts.size(), 1);
}

void TestGraphicsPenLayer::keptStrokeLooksAsDrawn_data()
{
    QTest::addColumn<int>("opacity");
    QTest::newRow("opaque") << 100;
    QTest::newRow("half") << 50;
}

// The view reduces a large picture: at the release the stroke stays on the
// screen as it was drawn, its smooth edges included, and the canvas gets it
// as a pen of its width along the whole path would draw it.
void TestGraphicsPenLayer::keptStrokeLooksAsDrawn()
{
    QFETCH(int, opacity);
    DocumentFixture f(QSize(2000, 1500));
    // The 2000 x 1500 picture is shown at 800 x 600, so the view has to reduce what the layer
    // paints.
    f.view.setTransform(QTransform::fromScale(0.4, 0.4));
    f.view.centerOn(1000, 750);
    GraphicsPenLayer *layer = f.scene()->penLayer();
    setPen(layer, 30, opacity, QColor(200, 30, 30));
    f.document.setTool(Enums::Tool::Pen);
    QList<QPointF> zigZag;
    // 41 points from x 200 to 1800, at y 200 for even k and 1300 for odd k. The steep lines give
    // many slanted edges and sharp turns.
    for (int k = 0; k <= 40; ++k)
        zigZag.append(QPointF(200 + 40 * k, k % 2 ? 1300 : 200));
    QWidget *viewport = f.view.viewport();
    // Three grabs are compared: before the stroke, while it is drawn, and after the release.
    const QImage before = viewport->grab().toImage();
    sendMouse(layer, QEvent::GraphicsSceneMousePress, zigZag.first(), Qt::LeftButton);
    for (int i = 1; i < zigZag.size(); ++i)
        sendMouse(layer, QEvent::GraphicsSceneMouseMove, zigZag.at(i), Qt::LeftButton);
    const QImage drawing = viewport->grab().toImage();
    sendMouse(layer, QEvent::GraphicsSceneMouseRelease, zigZag.last(), Qt::LeftButton);
    const QImage kept = viewport->grab().toImage();
    auto differ = [](QRgb a, QRgb b, int by) {
        return qAbs(qRed(a) - qRed(b)) > by || qAbs(qGreen(a) - qGreen(b)) > by || qAbs(qBlue(a) - qBlue(b)) > by;
    };
    int stroked = 0;
    int changed = 0;
    for (int y = 0; y < kept.height(); ++y) {
        for (int x = 0; x < kept.width(); ++x) {
            // Each comparison adds 0 or 1. Any difference at all counts as stroked, but a pixel
            // counts as changed only when a channel moved by more than 8.
            stroked += differ(before.pixel(x, y), drawing.pixel(x, y), 0);
            changed += differ(drawing.pixel(x, y), kept.pixel(x, y), 8);
        }
    }
    // Makes sure that a stroke was seen at all; with none, the comparison below would say nothing
    // about the release.
    QVERIFY(stroked > 10000);
    // Fewer than one pixel in 200 may change, half a percent: for 20000 stroked pixels at most 99.
    QVERIFY2(changed * 200 < stroked, qPrintable(QStringLiteral("%1 of %2 pixels changed").arg(changed).arg(stroked)));

    QPainterPath path(zigZag.first());
    // The small closed rectangle leaves the path's position at its top-left corner, which is the
    // first point, so the zigzag goes on from there.
    path.addRect(QRectF(zigZag.first(), QSizeF(0.1, 0.1)));
    for (const QPointF &point : zigZag)
        path.lineTo(point);
    QImage expected(layer->canvasSize(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::Antialiasing);
    // The path and the pen stay in layer units. With a scale of 4000 / 1500 the width of 30
    // becomes 80 canvas pixels.
    painter.scale(layer->scale(), layer->scale());
    QColor color(200, 30, 30);
    color.setAlphaF(opacity / 100.0);
    painter.setPen(QPen(color, 30, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // One call strokes the whole path at once, so overlaps at the turns do not add up at half
    // opacity.
    painter.drawPath(path);
    // The painter must let go of the image before its pixels are read.
    painter.end();
    const QImage canvas = layer->canvas().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // But for the smoothing where the pieces' edges cross.
    int inStroke = 0;
    int off = 0;
    // Every third pixel in both directions, one in nine, which keeps reading about 21 million
    // pixels affordable.
    for (int y = 0; y < canvas.height(); y += 3) {
        for (int x = 0; x < canvas.width(); x += 3) {
            inStroke += qAlpha(expected.pixel(x, y)) != 0;
            // Only alpha is compared, and a difference of up to 24 is accepted for smoothed edges.
            off += qAbs(qAlpha(canvas.pixel(x, y)) - qAlpha(expected.pixel(x, y))) > 24;
        }
    }
    // The same half percent as above, now measured against the sampled pixels that the expected
    // stroke covers.
    QVERIFY2(off * 200 < inStroke, qPrintable(QStringLiteral("%1 of %2 canvas pixels off").arg(off).arg(inStroke)));
}

EDITOR_THEMED_TEST_MAIN(TestGraphicsPenLayer)
#include "tst_graphicspenlayer.moc"
