/*
 * Checks how blur strokes, the picture and the undo stack work together. Strokes collect on a
 * visible blur layer while the root object's picture stays untouched; finishing the blur, or
 * another command such as a filter or flatten, bakes the result into the picture and hides the
 * layer. Each test opens a fresh picture through Fixture, draws with click() and compares pictures
 * before and after undo and redo. The application object must exist and be initialised before the
 * first document is opened, hence the own main() and initTestCase().
 */
#include "canvas/layers/graphicsblurlayer.h"
#include "canvas/renderengine.h"
#include "document/commandhandler.h"
#include "document/commandmanager.h"
#include "document/graphicsobject.h"

#include "../blurstroke.h"
#include "../engineapplication.h"

#include <QUndoStack>
#include <QtTest>

namespace {

const QLatin1String KeyImage("Image");

// Black and white alternate from pixel to pixel, so averaging neighbours changes the values
// wherever a stroke lands.
QImage checkerboard()
{
    QImage image(QSize(200, 160), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

// The application's document on a fresh picture, with the blur brush on.
struct Fixture
{
    Fixture()
    {
        // The order matters: rootImage() and the layer are both reached through the document. The
        // source is read back from it and not taken from checkerboard(), so comparisons use the
        // picture as the document holds it.
        document = openInApplication(checkerboard());
        source = rootImage();
        layer = document->scene()->blurLayer();
        switchBrushOn(layer);
    }
    // A stroke of a single point, in the coordinates of the picture.
    void click(const QPointF &point) { blurStroke(layer, {point}); }
    // What the blur tool does when it is left and picked again.
    void leaveTool()
    {
        // Baking comes first, while the brush is still allowed; only then is the brush switched
        // off.
        manager()->finishBlur();
        layer->object()->setValue(QLatin1String("BlurAllowed"), false);
    }
    void enterTool() { layer->object()->setValue(QLatin1String("BlurAllowed"), true); }
    CommandManager *manager() const { return document->commandManager(); }
    QUndoStack *stack() const { return manager()->mainStack(); }
    QImage rootImage() const { return document->rootObject()->valueAs<QImage>(KeyImage); }

    Document *document = nullptr;
    GraphicsBlurLayer *layer = nullptr;
    QImage source;
};

} // namespace

class TestBlurCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void oneStrokeAndItsFinish();
    void threeStrokesThenAFilter();
    void startWithoutAStroke();
    void flattenKeepsTheOpenBlur();
    void toolLeftAndPickedAgain();
};

void TestBlurCommands::initTestCase()
{
    QVERIFY(Application::instance()->init());
}

void TestBlurCommands::oneStrokeAndItsFinish()
{
    Fixture f;
    f.click(QPointF(100, 80));
    QVERIFY(f.layer->isVisible());
    // While strokes are drawn the picture is not touched.
    QCOMPARE(f.rootImage(), f.source);
    const QImage blurred = f.layer->resultImage();
    QVERIFY(blurred != f.source);

    f.manager()->finishBlur();
    // Finishing adds no step of its own: the one entry is the stroke.
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.rootImage(), blurred);
    QVERIFY(!f.layer->isVisible());
    QVERIFY(f.layer->elements().isEmpty());

    f.stack()->undo();
    QCOMPARE(f.rootImage(), f.source);
    QVERIFY(!f.layer->isVisible());
    // Redo leads straight to the baked picture with the layer hidden, not back to an open blur.
    f.stack()->redo();
    QCOMPARE(f.rootImage(), blurred);
    QVERIFY(!f.layer->isVisible());
}

// Each stroke is an undo step, but baking is not. Three strokes and a filter therefore make four
// steps, and undoing back into the strokes has to open the layer again.
void TestBlurCommands::threeStrokesThenAFilter()
{
    Fixture f;
    f.click(QPointF(40, 40));
    f.click(QPointF(100, 80));
    const QImage twoStrokes = f.layer->resultImage();
    f.click(QPointF(160, 120));
    const QImage threeStrokes = f.layer->resultImage();
    QCOMPARE(f.stack()->count(), 3);

    GraphicsObject *preset = f.document->filters().value(1);
    f.manager()->addFilter(preset);
    QCOMPARE(f.stack()->count(), 4);
    // The blur was baked before the filter ran over the picture.
    QCOMPARE(preset->valueAs<QImage>(QLatin1String("Original")), threeStrokes);
    QVERIFY(!f.layer->isVisible());

    f.stack()->undo();
    QCOMPARE(f.rootImage(), threeStrokes);
    // This takes back the third stroke: the layer returns with the two remaining strokes, and the
    // picture shows their result too.
    f.stack()->undo();
    QVERIFY(f.layer->isVisible());
    QCOMPARE(f.layer->elements().size(), 2);
    QCOMPARE(f.layer->resultImage(), twoStrokes);
    QCOMPARE(f.rootImage(), twoStrokes);
}

// Starting a blur is a step even without a stroke. It gives the layer the current picture as
// source, and undoing it must bring back the earlier source, here a 10 x 10 image that cannot be
// mistaken for the real one.
void TestBlurCommands::startWithoutAStroke()
{
    Fixture f;
    const QImage earlier(QSize(10, 10), QImage::Format_ARGB32);
    f.layer->setSourceImage(earlier);
    f.manager()->startBlur();
    QVERIFY(f.layer->isVisible());
    QCOMPARE(f.layer->sourceImage(), f.source);
    f.manager()->rotate(1);
    // The rotation closes the blur, but with no stroke there is nothing to bake, so the start
    // command gets no follow-up.
    QVERIFY(!dynamic_cast<const CommandHandler *>(f.stack()->command(0))->followUp());
    f.stack()->undo();
    // The first undo takes back the rotation, the second the start of the blur.
    f.stack()->undo();
    QVERIFY(!f.layer->isVisible());
    QCOMPARE(f.layer->sourceImage(), earlier);
}

void TestBlurCommands::flattenKeepsTheOpenBlur()
{
    Fixture f;
    f.click(QPointF(100, 80));
    const QImage blurred = f.layer->resultImage();
    f.manager()->flatten();
    // One step for the stroke and one for the flatten.
    QCOMPARE(f.stack()->count(), 2);
    // Both sides are converted to a format without alpha, so only the colours are compared.
    QCOMPARE(f.rootImage().convertToFormat(QImage::Format_RGB32), blurred.convertToFormat(QImage::Format_RGB32));
    QVERIFY(!f.layer->isVisible());
    // Undoing the flatten gives back the baked blur, not the picture before it.
    f.stack()->undo();
    QCOMPARE(f.rootImage(), blurred);
    QVERIFY(!f.layer->isVisible());
}

// Two separate blur sequences, each finished by leaving the tool. The second works on the result
// of the first, and each is undone and redone as a whole.
void TestBlurCommands::toolLeftAndPickedAgain()
{
    Fixture f;
    // The points are far enough apart that the second stroke leaves the pixel of the first alone,
    // which is checked below.
    const QPoint first(40, 40);
    const QPoint second(160, 120);
    f.click(first);
    f.leaveTool();
    const QImage once = f.rootImage();
    QVERIFY(once.pixel(first) != f.source.pixel(first));

    // The finished sequence leaves room for a new one on the baked picture.
    f.enterTool();
    f.click(second);
    QVERIFY(f.layer->isVisible());
    QCOMPARE(f.layer->sourceImage(), once);
    f.leaveTool();
    const QImage twice = f.rootImage();
    QCOMPARE(twice.size(), f.source.size());
    QCOMPARE(twice.pixel(first), once.pixel(first));
    QVERIFY(twice.pixel(second) != once.pixel(second));
    QCOMPARE(f.stack()->count(), 2);
    QVERIFY(!f.layer->isVisible());

    f.stack()->undo();
    QCOMPARE(f.rootImage(), once);
    f.stack()->undo();
    QCOMPARE(f.rootImage(), f.source);
    f.stack()->redo();
    QCOMPARE(f.rootImage(), once);
    f.stack()->redo();
    QCOMPARE(f.rootImage(), twice);
    QVERIFY(!f.layer->isVisible());
}

// The document code needs this application class, so the object is created by hand before the
// tests run.
int main(int argc, char **argv)
{
    EngineApplication app(argc, argv);
    TestBlurCommands test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_blurcommands.moc"
