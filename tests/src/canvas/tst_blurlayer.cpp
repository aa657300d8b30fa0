#include "canvas/layers/graphicsblurlayer.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/graphicsobject.h"

#include "../blurstroke.h"
#include "../engineapplication.h"
#include "app/theme/editortheme.h"
#include "outofmemory.h"
#include "uilib/services/csystemtools.h"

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

// The filter engine, and the library's services for the boxes that tell the user.
class ToldApplication : public EngineApplication
{
public:
    using EngineApplication::EngineApplication;
    CSystemTools *createSystemTools() override { return CApplicaiton::createSystemTools(); }
};

bool changed(const QImage &result, const QImage &source, int x, int y)
{
    return result.pixel(x, y) != source.pixel(x, y);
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
    void brushWidthFollowsTheZoom();
    void strengthBlends();
    void middleButtonStartsNothing();
    void brushNeedsATarget();
    void rebuildWithoutTheLastStroke();
    void cpuBlurInTheErrorState();
    void noOverlayNoStroke();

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
    OutOfMemory::ShownBoxes boxes;
    {
        OutOfMemory::Limit limit(32 << 20);
        QVERIFY(limit.isActive());
        blurStroke(layer, {QPointF(100, 100), QPointF(300, 200)});
    }
    QCOMPARE(stack->count(), 0);
    QVERIFY(layer->elements().isEmpty());
    QVERIFY(!layer->isVisible());
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().contains(QStringLiteral("Недостаточно памяти")), qPrintable(boxes.texts.first()));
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
