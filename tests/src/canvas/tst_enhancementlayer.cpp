/*
 * Checks how the enhancement layer turns slider values into a corrected picture over its target. A
 * test begins an editing run, sets values, and gets the result either by reading it, which makes
 * the pending pass at once, or by letting the event loop turn. Results are compared pixel for
 * pixel with a reference made from the same source and settings. The engine is shared by all the
 * tests, so its error flag has to be put back by the test that raises it.
 */
#include "canvas/layers/graphicsenhancementlayer.h"
#include "document/graphicsobject.h"
#include "document/graphicsrootitem.h"
#include "tools/opencv_tools.h"
#include "tools/scaledimagecache.h"

#include "../engineapplication.h"
#include "../shownenhancement.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {

ImageSettings exposure(float value)
{
    ImageSettings settings;
    settings.exposure = value;
    return settings;
}

// What the layer paints over its target.
QImage painted(GraphicsEnhancementLayer &layer)
{
    // The painter is not moved or scaled, so the layer draws at full size from the origin, where
    // the fixture's root rectangle starts.
    QImage image(layer.boundingRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    layer.paint(&painter, nullptr, nullptr);
    painter.end();
    // QImage counts pictures of different formats as unequal, so the premultiplied canvas is
    // converted before it is compared with a source or a pass.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The layer over a root item of its own.
struct LayerFixture
{
    LayerFixture() : root(new GraphicsObject(GraphicsObject::Root, QStringLiteral("Root")))
    {
        root.object()->setValue(QLatin1String("Image"), gradientPicture(QSize(64, 48)));
        root.setRect(QRectF(0, 0, 64, 48));
        layer.setTarget(&root);
    }
    QImage source() const { return root.object()->valueAs<QImage>(QLatin1String("Image")); }

    // The root is declared before the layer, so it outlives the layer that has it as target.
    GraphicsRootItem root;
    GraphicsEnhancementLayer layer;
};

// The layer in a view of its own that shows the picture at a quarter of its size.
struct ShownLayer
{
    explicit ShownLayer(GraphicsEnhancementLayer *layer) : layer(layer)
    {
        scene.addItem(layer);
        view.setScene(&scene);
        view.scale(0.25, 0.25);
        view.resize(200, 150);
        view.show();
    }
    // A scene deletes the items it still holds. The layer belongs to the test's fixture, so it is
    // taken out first and not deleted twice.
    ~ShownLayer() { scene.removeItem(layer); }

    GraphicsEnhancementLayer *layer;
    QGraphicsScene scene;
    QGraphicsView view;
};

} // namespace

// Lets the enum be a column type in the data table below and be fetched from it.
Q_DECLARE_METATYPE(Enums::ImageEnhancement)

class TestEnhancementLayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void reportsCurrentPlusBase_data();
    void reportsCurrentPlusBase();
    void changesOfOneTurnRenderOnce();
    void dragShowsTheViewsSize();
    void renderOutsideAnEditingRun();
    void autoEnhanceReportsZeros();
    void endEditingShowsTheSource();
    void failedPassKeepsTheResult();
    void repaintsKeepTheResultReduced();
};

void TestEnhancementLayer::initTestCase()
{
    QVERIFY(Application::instance()->init());
    QVERIFY(!engine()->hasError);
}

void TestEnhancementLayer::reportsCurrentPlusBase_data()
{
    QTest::addColumn<Enums::ImageEnhancement>("kind");
    QTest::addColumn<float>("value");
    QTest::addColumn<ImageSettings>("reported");

    ImageSettings base(0, 0.5f, 0, 0, 0, 0, 0);
    // Only the changed kind is added to the base: 0.2 on the base contrast of 0.5 is reported as
    // 0.7, while the shadow and tint rows keep that 0.5 beside their own value.
    QTest::newRow("contrast") << Enums::Contrast << 0.2f << ImageSettings(0, 0.7f, 0, 0, 0, 0, 0);
    QTest::newRow("shadow") << Enums::Shadow << 0.25f << ImageSettings(0, 0.5f, 0, 0, 0, 0, 0.25f);
    QTest::newRow("tint") << Enums::Tint << -0.5f << ImageSettings(0, 0.5f, 0, 0, -0.5f, 0, 0);
    // The valid kinds are 0 to 6, so 7 and -1 lie just outside either end. The signal still comes,
    // with the base alone, and the value reads back as 0.
    QTest::newRow("7 changes nothing") << Enums::ImageEnhancement(7) << 0.3f << base;
    QTest::newRow("-1 changes nothing") << Enums::ImageEnhancement(-1) << 0.3f << base;
}

void TestEnhancementLayer::reportsCurrentPlusBase()
{
    QFETCH(Enums::ImageEnhancement, kind);
    QFETCH(float, value);
    QFETCH(ImageSettings, reported);

    LayerFixture f;
    QVERIFY(f.layer.beginEditing());
    f.layer.setBaseSettings(ImageSettings(0, 0.5f, 0, 0, 0, 0, 0));
    // Made after the base is set, the spy counts only what setValue emits.
    QSignalSpy spy(&f.layer, &GraphicsEnhancementLayer::settingsChanged);
    f.layer.setValue(kind, value);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<ImageSettings>(), reported);
    QCOMPARE(f.layer.value(kind), kind >= 0 && kind <= 6 ? value : 0.f);
    // Still a pass, even for an unknown kind.
    const QImage shown = f.layer.image();
    f.layer.endEditing();
    // The settings are read after the run has ended, so they have to outlast endEditing.
    QCOMPARE(shown, correctionPass(f.source(), f.layer.settings()));
}

void TestEnhancementLayer::changesOfOneTurnRenderOnce()
{
    LayerFixture f;
    QVERIFY(f.layer.beginEditing());
    const QImage before = painted(f.layer);
    QCOMPARE(before, f.source());

    // A slider dragged within one turn of the event loop: nothing is rendered
    // until the turn ends, and then the last value.
    f.layer.setValue(Enums::Exposure, 0.2f);
    f.layer.setValue(Enums::Exposure, 0.4f);
    f.layer.setValue(Enums::Exposure, 0.6f);
    QCOMPARE(painted(f.layer), before);
    const QImage final = correctionPass(f.source(), exposure(0.6f));
    QVERIFY(final != before);
    // The reference pass was made in the middle of this run, so the run is begun again before the
    // next value is set. The other tests with a run make their reference passes after endEditing.
    QVERIFY(f.layer.beginEditing());
    f.layer.setValue(Enums::Exposure, 0.6f);
    QTRY_COMPARE(painted(f.layer), final);

    // A reader in the same turn gets the last value's pass at once.
    f.layer.setValue(Enums::Exposure, 0.1f);
    f.layer.setValue(Enums::Exposure, 0.6f);
    QCOMPARE(f.layer.image(), final);
    f.layer.endEditing();
}

void TestEnhancementLayer::dragShowsTheViewsSize()
{
    LayerFixture f;
    ShownLayer shown(&f.layer);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    QVERIFY(f.layer.beginEditing());
    // The view's scale of 0.25 makes 16 x 12 of the 64 x 48 picture.
    const QSize quarter(16, 12);
    const QSize full = f.source().size();
    // Each step below sets a new exposure and waits for the small pass, so that the full size seen
    // afterwards comes from that step's own trigger. The four exposures differ, which tells a
    // result left from an earlier step apart.
    f.layer.setDragging(true);

    // An export of the scene while the drag shows the small pass draws the full one.
    f.layer.setValue(Enums::Exposure, 0.4f);
    QCOMPARE(nextShown(f.layer).size(), quarter);
    const QImage exported = painted(f.layer);
    QCOMPARE(f.layer.shownImage().size(), full);

    // Held still, the full picture.
    f.layer.setValue(Enums::Exposure, 0.6f);
    QCOMPARE(nextShown(f.layer).size(), quarter);
    QTRY_COMPARE(f.layer.shownImage().size(), full);
    // Still dragging: the full pass came from the pause, not from letting go.
    QVERIFY(f.layer.isDragging());
    const QImage paused = f.layer.shownImage();

    // A reader gets the full pass at once.
    f.layer.setValue(Enums::Exposure, 0.2f);
    QCOMPARE(nextShown(f.layer).size(), quarter);
    const QImage read = f.layer.image();
    QCOMPARE(f.layer.shownImage(), read);

    // Let go, the full picture.
    f.layer.setValue(Enums::Exposure, 0.8f);
    QCOMPARE(nextShown(f.layer).size(), quarter);
    f.layer.setDragging(false);
    QTRY_COMPARE(f.layer.shownImage().size(), full);
    const QImage released = f.layer.shownImage();
    f.layer.endEditing();

    // The references wait until the run is over, so that making them cannot disturb the passes
    // being checked.
    QCOMPARE(exported, correctionPass(f.source(), exposure(0.4f)));
    QCOMPARE(paused, correctionPass(f.source(), exposure(0.6f)));
    QCOMPARE(read, correctionPass(f.source(), exposure(0.2f)));
    QCOMPARE(released, correctionPass(f.source(), exposure(0.8f)));
}

void TestEnhancementLayer::renderOutsideAnEditingRun()
{
    LayerFixture f;
    // Loads the source without beginEditing, so a changed value has no run to be rendered in.
    // Turning the event loop must leave the source showing until render is called.
    f.layer.reloadSource();
    f.layer.setValue(Enums::Exposure, 0.5f);
    // No prepared run: only render makes a pass, a complete one.
    QCoreApplication::processEvents();
    QCOMPARE(f.layer.image(), f.source());
    const QImage rendered = f.layer.render();
    QCOMPARE(rendered, correctionPass(f.source(), exposure(0.5f)));
    QCOMPARE(f.layer.image(), rendered);
    // The pass made outside a run leaves no framebuffer behind in the engine.
    QVERIFY(!engine()->framebuffer());
}

void TestEnhancementLayer::autoEnhanceReportsZeros()
{
    LayerFixture f;
    QVERIFY(f.layer.beginEditing());
    f.layer.setBaseSettings(ImageSettings(0.1f, 0.2f, 0.3f, 0, 0, 0, 0));
    f.layer.setValue(Enums::Saturation, 0.4f);
    // Created after the base and the saturation are set, so the one signal counted is
    // autoEnhance's. It carries default settings: both the base and the slider value are dropped.
    QSignalSpy spy(&f.layer, &GraphicsEnhancementLayer::settingsChanged);
    f.layer.autoEnhance();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<ImageSettings>(), ImageSettings());
    QCOMPARE(f.layer.settings(), ImageSettings());
    // The pending slider pass must not overwrite the correction.
    QCoreApplication::processEvents();
    QCOMPARE(f.layer.image(), autoLevels(f.source()));
    f.layer.endEditing();
}

void TestEnhancementLayer::endEditingShowsTheSource()
{
    LayerFixture f;
    QVERIFY(f.layer.beginEditing());
    f.layer.setValue(Enums::Contrast, 0.8f);
    // Reading the image forces the pass, so there is a corrected result for endEditing to replace
    // with the source.
    QVERIFY(f.layer.image() != f.source());
    f.layer.endEditing();
    QVERIFY(!f.layer.isEditing());
    QCOMPARE(f.layer.image(), f.source());
    QCOMPARE(painted(f.layer), f.source());
}

void TestEnhancementLayer::failedPassKeepsTheResult()
{
    LayerFixture f;
    QVERIFY(f.layer.beginEditing());
    f.layer.setValue(Enums::Exposure, 0.3f);
    const QImage shown = f.layer.image();
    engine()->hasError = true;
    f.layer.setValue(Enums::Exposure, 0.9f);
    const QImage afterFailure = f.layer.image();
    const QImage rendered = f.layer.render();
    // Cleared before the first check, because a failing QCOMPARE leaves the function at once and
    // the flag would stay raised for the tests that follow.
    engine()->hasError = false;
    QCOMPARE(afterFailure, shown);
    // The two ways to a result fail differently: image() goes on giving the last good pass,
    // render() gives a null picture.
    QVERIFY(rendered.isNull());
    // With the error gone the old result still stands: reading it does not retry the pass for 0.9.
    QCOMPARE(f.layer.image(), shown);
    f.layer.endEditing();
}

// Painted reduced, the result is reduced once per pass, not once per paint:
// the copy the paint made is the one another item drawing it gets.
void TestEnhancementLayer::repaintsKeepTheResultReduced()
{
    GraphicsRootItem root(new GraphicsObject(GraphicsObject::Root, QStringLiteral("Root")));
    root.object()->setValue(QLatin1String("Image"), gradientPicture(QSize(2000, 1200)));
    root.setRect(QRectF(0, 0, 2000, 1200));
    GraphicsEnhancementLayer layer;
    layer.setTarget(&root);
    QVERIFY(layer.beginEditing());
    // Paints the layer at a quarter, then draws the same result through a second cache at the same
    // scale. True means that cache had to reduce the picture itself; false means it found the copy
    // the layer's paint had made. The canvas is left unfilled because its pixels are not looked
    // at.
    auto reducedElsewhere = [&layer] {
        QImage canvas(500, 300, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        painter.scale(0.25, 0.25);
        layer.paint(&painter, nullptr, nullptr);
        Util::ScaledImageCache other;
        other.draw(&painter, QRectF(0, 0, 2000, 1200), layer.image());
        return other.lastReduced();
    };
    layer.setValue(Enums::Exposure, 0.5f);
    QVERIFY(!layer.image().isNull());
    QVERIFY(!reducedElsewhere());
    // A new pass gives a new picture, so the copy made for the first cannot serve; the paint has
    // to make and share another.
    layer.setValue(Enums::Exposure, -0.5f);
    QVERIFY(!layer.image().isNull());
    QVERIFY(!reducedElsewhere());
    layer.endEditing();
}

int main(int argc, char **argv)
{
    EngineApplication app(argc, argv);
    // Done before the tests run, as their signal spies keep the ImageSettings arguments as
    // QVariants.
    ImageSettings::registerMetaType();
    TestEnhancementLayer test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_enhancementlayer.moc"
