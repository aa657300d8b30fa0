#include "canvas/layers/graphicsblurlayer.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/graphicsobject.h"

#include "../blurstroke.h"
#include "../engineapplication.h"
#include "app/theme/editortheme.h"
#include "blurcomparison.h"
#include "outofmemory.h"
#include "tools/scaledimagecache.h"
#include "uilib/services/csystemtools.h"

#include <QAction>
#include <QPainter>
#include <QScopeGuard>
#include <QUndoStack>
#include <QtTest>

namespace {

// One-pixel black and white squares: any blur turns them grey.
QImage checkerboard(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

void click(GraphicsBlurLayer *layer, const QPointF &scenePos)
{
    blurStroke(layer, {scenePos});
}

// The pointer moved over the points with no button held.
void hover(GraphicsBlurLayer *layer, const QVector<QPointF> &points)
{
    for (const QPointF &point : points)
        sendMouse(layer, QEvent::GraphicsSceneMouseMove, point, Qt::NoButton);
}

// The filter engine, and the library's services for the boxes that tell the user.
class ToldApplication : public EngineApplication
{
public:
    using EngineApplication::EngineApplication;
    CSystemTools *createSystemTools() override { return CApplicaiton::createSystemTools(); }
};

QImage rootPicture()
{
    return Application::instance()->document()->rootObject()->valueAs<QImage>(QLatin1String("Image"));
}

bool changed(const QImage &result, const QImage &source, int x, int y)
{
    return result.pixel(x, y) != source.pixel(x, y);
}

// Blocks of 8 pixels over a gradient: a blur read from the wrong place or
// cut short by a tile's border shows.
QImage detailedPicture(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int block = ((x / 8 + y / 8) % 2) * 120;
            image.setPixel(x, y, qRgb(block + x * 100 / size.width(), 255 - block - y * 90 / size.height(),
                                      (x * 7 + y * 3) % 256));
        }
    }
    return image;
}

// The pixels whose centres a brush of that width along the points covers.
QImage brushMask(const QSize &size, const QVector<QPointF> &points, double width)
{
    QImage mask(size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(points.constData(), points.size());
    return mask;
}

bool covered(const QImage &mask, int x, int y)
{
    return qAlpha(mask.pixel(x, y)) != 0;
}

// Well inside the stroke the result is the blur of the picture before it,
// well outside it that picture; the brush's rim may go either way. Where the
// blur is translucent (the CPU blur's edges) the dabs of a stroke add up.
QString strokeMismatch(const QImage &result, const QImage &before, const QVector<QPointF> &points, double width)
{
    const QImage expected = engine()->blurImage(before, 50);
    const QImage inside = brushMask(result.size(), points, width - 4);
    const QImage reached = brushMask(result.size(), points, width + 4);
    int blurredPixels = 0;
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            const QRgb got = result.pixel(x, y);
            if (covered(inside, x, y) && qAlpha(expected.pixel(x, y)) == 255) {
                ++blurredPixels;
                if (channelDifference(got, expected.pixel(x, y)) > 2)
                    return QStringLiteral("(%1, %2) is %3, the blur %4").arg(x).arg(y).arg(got, 0, 16).arg(expected.pixel(x, y), 0, 16);
            } else if (!covered(reached, x, y) && got != before.pixel(x, y)) {
                return QStringLiteral("(%1, %2) outside the stroke changed").arg(x).arg(y);
            }
        }
    }
    return blurredPixels > 0 ? QString() : QStringLiteral("nothing inside the stroke");
}

} // namespace

class TestBlurLayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void clickBlursARoundSpot();
    void brushOnGetsEveryMove();
    void brushWidthFollowsTheZoom();
    void strengthBlends();
    void middleButtonStartsNothing();
    void brushNeedsATarget();
    void rebuildWithoutTheLastStroke();
    void strokesMatchTheWholePictureBlur_data();
    void strokesMatchTheWholePictureBlur();
    void strokesAfterTheBake();
    void heldOverAPictureThatChanges_data();
    void heldOverAPictureThatChanges();
    void cpuBlurInTheErrorState();
    void noOverlayNoStroke();
    void refusedStrokeLeavesNoStep_data();
    void refusedStrokeLeavesNoStep();
    void repaintsKeepThePictureReduced();
    void strokeGivenAtOnceUndoneAtOnce();

private:
    GraphicsBlurLayer *openBlurLayer(const QImage &picture);
    QImage m_source;
};

void TestBlurLayer::initTestCase()
{
    QVERIFY(Application::instance()->init());
    QVERIFY(!engine()->hasError);
}

void TestBlurLayer::init()
{
    m_source = checkerboard(QSize(200, 200));
}

void TestBlurLayer::cleanup()
{
    engine()->hasError = false;
    testView()->resetTransform();
}

GraphicsBlurLayer *TestBlurLayer::openBlurLayer(const QImage &picture)
{
    Document *document = openInApplication(picture);
    GraphicsBlurLayer *layer = document ? document->scene()->blurLayer() : nullptr;
    if (!layer)
        return nullptr;
    switchBrushOn(layer);
    return layer;
}

void TestBlurLayer::clickBlursARoundSpot()
{
    GraphicsBlurLayer *layer = openBlurLayer(m_source);
    QVERIFY(layer);
    click(layer, QPointF(100.5, 100.5));
    QCOMPARE(layer->elements().size(), 1);
    const QImage result = layer->resultImage();

    QVERIFY(changed(result, m_source, 100, 100));
    QVERIFY(changed(result, m_source, 109, 100));
    QVERIFY(changed(result, m_source, 100, 91));
    QVERIFY(changed(result, m_source, 106, 106));
    // Round: the corners of the brush's square stay sharp.
    QVERIFY(!changed(result, m_source, 108, 108));
    QVERIFY(!changed(result, m_source, 92, 92));
    QVERIFY(!changed(result, m_source, 112, 100));
    // The press started a sequence, the release recorded the stroke in it.
    QCOMPARE(Application::instance()->document()->commandManager()->mainStack()->count(), 1);
}

// Switched on, the brush gets every pointer move until it is switched off.
void TestBlurLayer::brushOnGetsEveryMove()
{
    GraphicsBlurLayer *layer = openBlurLayer(m_source);
    QVERIFY(layer);
    // An earlier function may have left the brush on: start from it off.
    layer->object()->setValue(QLatin1String("BlurAllowed"), false);
    const bool merged = QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents);
    QVERIFY(merged);
    switchBrushOn(layer);
    QVERIFY(!QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents));
    click(layer, QPointF(100.5, 100.5));
    QCOMPARE(layer->elements().size(), 1);
    layer->object()->setValue(QLatin1String("BlurAllowed"), false);
    QCOMPARE(QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents), merged);
}

void TestBlurLayer::brushWidthFollowsTheZoom()
{
    GraphicsBlurLayer *layer = openBlurLayer(m_source);
    QVERIFY(layer);
    layer->object()->setValue(QLatin1String("Size"), 25);
    testView()->setTransform(QTransform::fromScale(2, 2));
    click(layer, QPointF(50, 50));
    QCOMPARE(layer->elements().constLast().radius, 12.5);
    testView()->setTransform(QTransform::fromScale(0.5, 0.5));
    click(layer, QPointF(150, 50));
    QCOMPARE(layer->elements().constLast().radius, 50.0);
}

void TestBlurLayer::strengthBlends()
{
    GraphicsBlurLayer *layer = openBlurLayer(m_source);
    QVERIFY(layer);
    layer->object()->setValue(QLatin1String("Strength"), 50);
    const QImage blurred = engine()->blurImage(m_source, 50);
    click(layer, QPointF(100.5, 100.5));
    const QImage result = layer->resultImage();
    for (const QPoint &p : {QPoint(100, 100), QPoint(101, 100), QPoint(103, 97)}) {
        const QColor got = result.pixelColor(p);
        const int expected = (qRed(blurred.pixel(p)) + qRed(m_source.pixel(p))) / 2;
        QVERIFY2(qAbs(got.red() - expected) <= 2, qPrintable(QStringLiteral("%1 against %2").arg(got.red()).arg(expected)));
    }
}

void TestBlurLayer::middleButtonStartsNothing()
{
    GraphicsBlurLayer *layer = openBlurLayer(m_source);
    QVERIFY(layer);
    sendMouse(layer, QEvent::GraphicsSceneMousePress, QPointF(100, 100), Qt::MiddleButton);
    sendMouse(layer, QEvent::GraphicsSceneMouseMove, QPointF(120, 100), Qt::MiddleButton);
    sendMouse(layer, QEvent::GraphicsSceneMouseRelease, QPointF(120, 100), Qt::MiddleButton);
    QCOMPARE(Application::instance()->document()->commandManager()->mainStack()->count(), 0);
    QVERIFY(layer->elements().isEmpty());
    QCOMPARE(layer->resultImage(), m_source);
}

void TestBlurLayer::brushNeedsATarget()
{
    GraphicsBlurLayer layer;
    layer.object()->setValue(QLatin1String("BlurAllowed"), true);
    QVERIFY(layer.shape().isEmpty());
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(Qt::LeftButton);
    QVERIFY(!QCoreApplication::sendEvent(&layer, &press));
}

void TestBlurLayer::rebuildWithoutTheLastStroke()
{
    GraphicsBlurLayer *layer = openBlurLayer(m_source);
    QVERIFY(layer);
    click(layer, QPointF(50, 50));
    blurStroke(layer, {QPointF(150, 40), QPointF(120, 80), QPointF(40, 150)});
    const QImage afterSecond = layer->resultImage();
    // The third crosses both earlier strokes.
    blurStroke(layer, {QPointF(30, 30), QPointF(110, 70), QPointF(160, 160)});
    QCOMPARE(layer->elements().size(), 3);
    QVERIFY(layer->resultImage() != afterSecond);

    const BlurElement last = layer->elements().constLast();
    layer->removeLastElement();
    QCOMPARE(layer->resultImage(), afterSecond);
    layer->addElement(last);
    const QImage redone = layer->resultImage();
    layer->rebuild();
    QCOMPARE(layer->resultImage(), redone);
}

void TestBlurLayer::strokesMatchTheWholePictureBlur_data()
{
    QTest::addColumn<bool>("cpu");
    QTest::addColumn<qreal>("layerScale");
    QTest::newRow("gpu") << false << 1.0;
    QTest::newRow("cpu") << true << 1.0;
    QTest::newRow("scaled layer") << false << 0.5;
}

void TestBlurLayer::strokesMatchTheWholePictureBlur()
{
    QFETCH(bool, cpu);
    QFETCH(qreal, layerScale);
    // Odd sides: the CPU blur leaves the last column and row of an odd picture out.
    const QImage picture = detailedPicture(QSize(701, 561));
    GraphicsBlurLayer *layer = openBlurLayer(picture);
    QVERIFY(layer);
    layer->object()->setValue(QLatin1String("Size"), 40);
    layer->setTransform(QTransform::fromScale(layerScale, layerScale));
    const auto restore = qScopeGuard([layer] { layer->setTransform(QTransform()); });
    engine()->hasError = cpu;

    // From the left edge across several tiles and beyond one pass's width,
    // past the right edge, down to the bottom one.
    const QVector<QPointF> first { QPointF(2, 300), QPointF(250, 120), QPointF(690, 140), QPointF(600, 555) };
    blurStroke(layer, first);
    QCOMPARE(layer->elements().size(), 1);
    const double width = layer->elements().constLast().radius * layerScale;
    const QImage afterFirst = layer->resultImage();
    QString mismatch = strokeMismatch(afterFirst, picture, first, width);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

    // Over the first: its blur is of the picture as the first left it.
    const QVector<QPointF> second { QPointF(400, 20), QPointF(420, 300), QPointF(130, 540) };
    blurStroke(layer, second);
    mismatch = strokeMismatch(layer->resultImage(), afterFirst, second, width);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

    // A click beside the second has its blur made around it, of the picture
    // with the second; undoing both takes that blur back with the second.
    click(layer, QPointF(470, 200));
    QUndoStack *stack = Application::instance()->document()->commandManager()->mainStack();
    stack->undo();
    stack->undo();
    QCOMPARE(layer->resultImage(), afterFirst);
    blurStroke(layer, second);
    mismatch = strokeMismatch(layer->resultImage(), afterFirst, second, width);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestBlurLayer::strokesAfterTheBake()
{
    const QImage picture = detailedPicture(QSize(301, 257));
    GraphicsBlurLayer *layer = openBlurLayer(picture);
    QVERIFY(layer);
    layer->object()->setValue(QLatin1String("Size"), 40);
    CommandManager *manager = Application::instance()->document()->commandManager();
    auto leaveAndPickAgain = [&] {
        manager->finishBlur();
        layer->object()->setValue(QLatin1String("BlurAllowed"), false);
        layer->object()->setValue(QLatin1String("BlurAllowed"), true);
    };
    const QVector<QPointF> first { QPointF(40, 60), QPointF(250, 200) };
    const QVector<QPointF> across { QPointF(60, 220), QPointF(240, 40) };
    blurStroke(layer, first);
    const double width = layer->elements().constLast().radius;
    const QImage afterFirst = layer->resultImage();
    leaveAndPickAgain();
    // The baked sequence leaves the hidden layer without a picture.
    QVERIFY(layer->sourceImage().isNull());
    QVERIFY(layer->resultImage().isNull());

    // A new sequence blurs the baked picture, not the tiles of the one before,
    // also where the brush was held over it first.
    hover(layer, across);
    blurStroke(layer, across);
    QString mismatch = strokeMismatch(layer->resultImage(), afterFirst, across, width);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

    // Both sequences undone, the same stroke begins one on the picture opened
    // and blurs it, made anew where the baked picture's tiles were, also those
    // the brush made of it while held over it between the undos.
    QUndoStack *stack = manager->mainStack();
    QCOMPARE(stack->count(), 2);
    stack->undo();
    hover(layer, across);
    stack->undo();
    QCOMPARE(Application::instance()->document()->rootObject()->valueAs<QImage>(QLatin1String("Image")), picture);
    hover(layer, across);
    blurStroke(layer, across);
    QCOMPARE(layer->sourceImage(), picture);
    mismatch = strokeMismatch(layer->resultImage(), picture, across, width);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    manager->finishBlur();
}

void TestBlurLayer::heldOverAPictureThatChanges_data()
{
    QTest::addColumn<bool>("baked");
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("picture as opened") << false << QImage::Format_ARGB32;
    // The layer then holds no picture of its own.
    QTest::newRow("after a bake") << true << QImage::Format_ARGB32;
    // Strokes go on a converted copy, made once for the hovers and the press.
    QTest::newRow("palette picture") << false << QImage::Format_Indexed8;
}

// Held over the picture, the brush makes its tiles of it; a step taken under
// the brush gives another picture, which a stroke then blurs.
void TestBlurLayer::heldOverAPictureThatChanges()
{
    QFETCH(bool, baked);
    QFETCH(QImage::Format, format);
    GraphicsBlurLayer *layer = openBlurLayer(detailedPicture(QSize(301, 257)).convertToFormat(format));
    QVERIFY(layer);
    layer->object()->setValue(QLatin1String("Size"), 40);
    CommandManager *manager = Application::instance()->document()->commandManager();
    if (baked) {
        blurStroke(layer, {QPointF(40, 40)});
        manager->finishBlur();
        QVERIFY(layer->resultImage().isNull());
    }
    const QVector<QPointF> points { QPointF(80, 90), QPointF(200, 150) };
    hover(layer, points);
    manager->flip(true, false);
    const QImage flipped = rootPicture();
    hover(layer, points);
    blurStroke(layer, points);
    QCOMPARE(layer->sourceImage(), flipped);
    const QString mismatch = strokeMismatch(layer->resultImage(), flipped, points, layer->elements().constLast().radius);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    manager->finishBlur();
}

void TestBlurLayer::cpuBlurInTheErrorState()
{
    GraphicsBlurLayer *layer = openBlurLayer(m_source);
    QVERIFY(layer);
    engine()->hasError = true;
    // The start of the sequence blurs the picture without the GPU.
    click(layer, QPointF(100.5, 100.5));
    const QImage result = layer->resultImage();
    QVERIFY(changed(result, m_source, 100, 100));
    QVERIFY(changed(result, m_source, 105, 100));
    QVERIFY(!changed(result, m_source, 115, 100));
}

void TestBlurLayer::noOverlayNoStroke()
{
    if (!OutOfMemory::inChild()) {
        QByteArray output;
        QVERIFY2(OutOfMemory::passesInChild("noOverlayNoStroke", &output), output.constData());
        return;
    }
    // The stroke's overlay has the picture's 64 MB: far more than the margin below.
    QImage picture(QSize(4000, 4000), QImage::Format_RGB32);
    picture.fill(QColor(30, 140, 160));
    GraphicsBlurLayer *layer = openBlurLayer(picture);
    QVERIFY(layer);
    QUndoStack *stack = Application::instance()->document()->commandManager()->mainStack();
    EditorTest::Answers boxes;
    {
        AddressSpaceLimit limit(32 << 20);
        QVERIFY(limit.isActive());
        blurStroke(layer, {QPointF(100, 100), QPointF(300, 200)});
    }
    QCOMPARE(stack->count(), 0);
    QVERIFY(layer->elements().isEmpty());
    QVERIFY(!layer->isVisible());
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().contains(QStringLiteral("Недостаточно памяти")), qPrintable(boxes.texts.first()));
}

void TestBlurLayer::refusedStrokeLeavesNoStep_data()
{
    QTest::addColumn<bool>("undoFirst");
    QTest::addColumn<int>("headroomMB");
    QTest::addColumn<QString>("told");
    // The baked sequence dropped the overlay and the blurred tiles: the margin
    // takes a new overlay, not the tiles' buffer beside it.
    QTest::newRow("blurred tiles") << false << 96 << QStringLiteral("Не удалось размыть изображение.");
    // The undone sequence left both: the first stroke of a new one must copy
    // the picture it shares with the document, which the margin refuses.
    QTest::newRow("picture copy") << true << 32 << QStringLiteral("Недостаточно памяти");
}

void TestBlurLayer::refusedStrokeLeavesNoStep()
{
    if (!OutOfMemory::inChild()) {
        QByteArray output;
        const QByteArray function = QByteArray("refusedStrokeLeavesNoStep:") + QTest::currentDataTag();
        QVERIFY2(OutOfMemory::passesInChild(function.constData(), &output), output.constData());
        return;
    }
    QFETCH(bool, undoFirst);
    QFETCH(int, headroomMB);
    QFETCH(QString, told);
    // Each of the overlay, the blurred tiles and the picture's copy has 64 MB.
    QImage picture(QSize(4000, 4000), QImage::Format_RGB32);
    picture.fill(QColor(30, 140, 160));
    QPainter(&picture).fillRect(QRect(0, 0, 2000, 4000), QColor(200, 60, 20));
    GraphicsBlurLayer *layer = openBlurLayer(picture);
    QVERIFY(layer);
    CommandManager *manager = Application::instance()->document()->commandManager();
    QUndoStack *stack = manager->mainStack();
    const QVector<QPointF> stroke { QPointF(1900, 100), QPointF(2100, 200) };
    blurStroke(layer, stroke);
    QCOMPARE(stack->count(), 1);
    if (undoFirst) {
        stack->undo();
    } else {
        manager->finishBlur();
        layer->object()->setValue(QLatin1String("BlurAllowed"), false);
    }
    const QImage before = rootPicture();
    QVERIFY(!layer->isVisible());

    EditorTest::Answers boxes;
    // As the tool bar's Redo button follows the history.
    const QScopedPointer<QAction> redo(stack->createRedoAction(nullptr));
    {
        AddressSpaceLimit limit(rlim_t(headroomMB) << 20);
        QVERIFY(limit.isActive());
        // The brush goes on again where only the margin is left for what
        // it makes ready.
        if (!undoFirst)
            layer->object()->setValue(QLatin1String("BlurAllowed"), true);
        blurStroke(layer, stroke);
    }
    // No step for the stroke, nor for the sequence its press began.
    QCOMPARE(stack->count(), undoFirst ? 0 : 1);
    QCOMPARE(stack->index(), stack->count());
    QVERIFY(!redo->isEnabled());
    QVERIFY(layer->elements().isEmpty());
    QVERIFY(!layer->isVisible());
    QCOMPARE(rootPicture(), before);
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().contains(told), qPrintable(boxes.texts.first()));

    // With memory back, the same stroke is a step that blurs.
    blurStroke(layer, stroke);
    QCOMPARE(stack->count(), undoFirst ? 1 : 2);
    QCOMPARE(layer->elements().size(), 1);
    QVERIFY(layer->resultImage() != before);
}

// A repaint at a zoom that reduces the picture draws the copy the first one
// made, and a stroke in progress shows on it; the copy is the one any other
// item drawing that picture gets. The layer lies over the picture's item,
// which shows the picture until a stroke is drawn in.
void TestBlurLayer::repaintsKeepThePictureReduced()
{
    const QImage picture = detailedPicture(QSize(2000, 1200));
    GraphicsBlurLayer *layer = openBlurLayer(picture);
    QVERIFY(layer);
    auto paintLayer = [layer] {
        QImage canvas(500, 300, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.scale(0.25, 0.25);
        // As the view draws them: the picture's item, the layer over it.
        layer->target()->paint(&painter, nullptr, nullptr);
        layer->paint(&painter, nullptr, nullptr);
        return canvas;
    };
    const QImage shown = paintLayer();
    Util::ScaledImageCache other;
    QImage probe(500, 300, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&probe);
        painter.scale(0.25, 0.25);
        other.draw(&painter, QRectF(QPointF(0, 0), QSizeF(picture.size())), layer->resultImage());
    }
    QVERIFY(!other.lastReduced());
    QCOMPARE(paintLayer(), shown);

    // Mid-stroke, the blurred spot shows; far from it the picture is as it was.
    sendMouse(layer, QEvent::GraphicsSceneMousePress, QPointF(1000.5, 600.5));
    sendMouse(layer, QEvent::GraphicsSceneMouseMove, QPointF(1100.5, 600.5));
    const QImage stroking = paintLayer();
    sendMouse(layer, QEvent::GraphicsSceneMouseRelease, QPointF(1100.5, 600.5));
    QVERIFY(stroking.pixel(262, 150) != shown.pixel(262, 150));
    QCOMPARE(stroking.pixel(50, 50), shown.pixel(50, 50));
    QCOMPARE(stroking.pixel(450, 250), shown.pixel(450, 250));
    // Once kept, the stroke is in the picture: the repaint shows what the
    // stroke in progress showed, but for the rounding of the two reductions.
    const QImage kept = paintLayer();
    const QColor a = kept.pixelColor(262, 150);
    const QColor b = stroking.pixelColor(262, 150);
    QVERIFY2(qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3,
             qPrintable(QStringLiteral("%1 against %2").arg(a.name(), b.name())));
}

// A long stroke given all at once, as the window system hands over moves
// that piled up, at a zoom that reduces the picture: its step is recorded at
// the release while its pixels are still being drawn in. Undone and redone
// straight away, it gives back the picture before it and then the stroke.
void TestBlurLayer::strokeGivenAtOnceUndoneAtOnce()
{
    const QImage picture = detailedPicture(QSize(1200, 800));
    GraphicsBlurLayer *layer = openBlurLayer(picture);
    QVERIFY(layer);
    layer->object()->setValue(QLatin1String("Size"), 20);
    testView()->setTransform(QTransform::fromScale(0.25, 0.25));
    QUndoStack *stack = Application::instance()->document()->commandManager()->mainStack();
    QVector<QPointF> zigZag;
    for (int k = 0; k <= 40; ++k)
        zigZag.append(QPointF(100 + 25 * k, k % 2 ? 700 : 100));
    blurStroke(layer, zigZag);
    QCOMPARE(stack->count(), 1);
    stack->undo();
    QCOMPARE(layer->resultImage().convertToFormat(QImage::Format_ARGB32), picture);
    stack->redo();
    QCOMPARE(layer->elements().size(), 1);
    const QString mismatch = strokeMismatch(layer->resultImage().convertToFormat(QImage::Format_ARGB32), picture,
                                            zigZag, layer->elements().constFirst().radius);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // The element the step keeps holds the pixels the stroke drew.
    QVERIFY(!layer->elements().constFirst().image.isNull());
}

int main(int argc, char **argv)
{
    ToldApplication app(argc, argv);
    if (!installEditorTheme(CSystemTools::instance()))
        return 1;
    TestBlurLayer test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_blurlayer.moc"
