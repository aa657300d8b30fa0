/*
 * Drives RenderEngine through its public calls and reads the outcome back from its layers,
 * controls, items and signals. Tests use a bare engine or a Scene, which gives the engine its view
 * first, so that layers and controls exist, and then a picture. From there a tool, a current item
 * or a new root is set, and the tests check which control is visible, what the controls target and
 * who is the parent of what. Items added to a picture are destroyed with it, so pointers to them
 * hold only until the next setRootObject().
 */
#include "canvas/controls/controlcrop.h"
#include "canvas/controls/controlitem.h"
#include "canvas/layers/graphicsblurlayer.h"
#include "canvas/layers/graphicscollagelayer.h"
#include "canvas/layers/graphicsenhancementlayer.h"
#include "canvas/layers/graphicsframelayer.h"
#include "canvas/layers/graphicspenlayer.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/graphicsitem.h"
#include "document/graphicsobject.h"
#include "document/items/graphicsarrowitem.h"
#include "document/graphicsrootitem.h"

#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The picture is transparent, so that what the engine paints behind it shows through in the
// checkerboard test.
GraphicsObject *rootObject(const QSize &size)
{
    auto *root = new GraphicsObject(GraphicsObject::Root);
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    root->setValue(QLatin1String("Image"), picture);
    root->setValue(QLatin1String("Resolution"), size);
    return root;
}

GraphicsItem *makeItem(const QVariant &drawingType)
{
    auto *object = new GraphicsObject(GraphicsObject::Item);
    // An invalid variant leaves the property unset, which is how the row without a drawing type
    // gets its item.
    if (drawingType.isValid())
        object->setValue(QLatin1String("DrawingType"), drawingType);
    auto *item = new GraphicsItem(object);
    item->setRect(QRectF(0, 0, 10, 10));
    return item;
}

// A scene as the view makes it: layers and controls, and a picture.
struct Scene
{
    explicit Scene(const QSize &picture = QSize(1000, 500))
    {
        // The view comes first: an engine without one gives null for its controls and its frame
        // layer.
        view.setRenderEngine(&engine);
        engine.setRootObject(rootObject(picture));
    }
    // Members are destroyed in reverse order, the view before the engine; the view lets go of the
    // scene before either of them goes.
    ~Scene() { view.setScene(nullptr); }

    AbstractControl *control(int id) const { return engine.control(id); }

    RenderEngine engine;
    WorkplaceView view;
};

} // namespace

class TestRenderEngine : public QObject
{
    Q_OBJECT
private slots:
    // The spy on selectedTool stores its argument in a QVariant, which needs the enum known to the
    // meta-type system.
    void initTestCase() { qRegisterMetaType<Enums::Tool>(); }
    void itemModifications_data();
    void itemModifications();
    void layersAndControls();
    void sceneRectHasAMargin_data();
    void sceneRectHasAMargin();
    void secondRootReplacesTheFirst();
    void setToolOnlyOnChange();
    void currentItemPicksTheControl_data();
    void currentItemPicksTheControl();
    void currentItemNone();
    void addGraphicsItem();
    void cropAndCancelSwapControls();
    void hideAndRestoreControls();
    void contentRect();
    void checkerboardCells_data();
    void checkerboardCells();
};

// Flags are compared as plain integers, so -1 is the value with all bits set. The answer depends
// on tool and type together: an image gets everything under Select and AddImage and nothing under
// Draw, where a rectangle still gets some.
void TestRenderEngine::itemModifications_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("flags");

    using T = Enums::Tool;
    const int all = -1;
    const int drawFlags = 13;
    QTest::newRow("image under select") << int(T::Select) << int(Enums::ImageDrawing) << all;
    QTest::newRow("image under add image") << int(T::AddImage) << int(Enums::ImageDrawing) << all;
    QTest::newRow("image under draw") << int(T::Draw) << int(Enums::ImageDrawing) << 0;
    QTest::newRow("image under text") << int(T::Text) << int(Enums::ImageDrawing) << 0;
    QTest::newRow("image under crop") << int(T::Crop) << int(Enums::ImageDrawing) << 0;
    QTest::newRow("image under all") << int(T::All) << int(Enums::ImageDrawing) << 0;
    QTest::newRow("sticker under add image") << int(T::AddImage) << int(Enums::StickerDrawing) << all;
    QTest::newRow("text under text") << int(T::Text) << int(Enums::TextDrawing) << all;
    QTest::newRow("text under draw") << int(T::Draw) << int(Enums::TextDrawing) << 0;
    QTest::newRow("rectangle under draw") << int(T::Draw) << int(Enums::RectangleDrawing) << drawFlags;
    QTest::newRow("arrow under draw") << int(T::Draw) << int(Enums::ArrowDrawing) << drawFlags;
    QTest::newRow("ellipse under select") << int(T::Select) << int(Enums::EllipseDrawing) << all;
    QTest::newRow("star under add image") << int(T::AddImage) << int(Enums::StarDrawing) << 0;
    QTest::newRow("layer under select") << int(T::Select) << int(Enums::NonDrawing) << 0;
    QTest::newRow("layer under all") << int(T::All) << int(Enums::NonDrawing) << 0;
    // Tools compare as whole values, not as bits.
    QTest::newRow("select and hand together")
        << (int(T::Select) | int(T::Hand)) << int(Enums::ImageDrawing) << 0;
}

void TestRenderEngine::itemModifications()
{
    QFETCH(int, tool);
    QFETCH(int, type);
    QFETCH(int, flags);
    RenderEngine engine;
    engine.setTool(Enums::Tool(tool));
    QCOMPARE(int(engine.itemModifications(Enums::DrawingType(type))), flags);
}

void TestRenderEngine::layersAndControls()
{
    RenderEngine engine;
    // Three stages follow: an engine alone has no layers or controls, a view creates them but
    // leaves them out of the scene, and a root object puts them into it.
    QVERIFY(!engine.frameLayer());
    QVERIFY(!engine.control(AbstractControl::ControlItemId));
    WorkplaceView view;
    view.setRenderEngine(&engine);
    QCOMPARE(view.renderEngine(), &engine);
    QCOMPARE(engine.view(), &view);

    QCOMPARE(engine.frameLayer()->zValue(), 3.0);
    QCOMPARE(engine.blurLayer()->zValue(), 1.0);
    QCOMPARE(engine.penLayer()->zValue(), 2.0);
    QCOMPARE(engine.enhancementLayer()->zValue(), 3.0);
    QVERIFY(!engine.blurLayer()->isVisible());
    QVERIFY(!engine.enhancementLayer()->isVisible());
    QVERIFY(!engine.frameLayer()->isVisible());
    QCOMPARE(engine.frameLayer()->name(), QString("Frame layer"));
    QCOMPARE(engine.penLayer()->name(), QString("Pen layer"));
    // Nothing is in the scene before there is a picture.
    QVERIFY(engine.items().isEmpty());

    // The index is the control's id, so the order of the names is part of the check; QCOMPARE
    // compares the two strings by content.
    const char *classes[] = {"ControlCrop", "ControlItem", "RotatePreview",
                             "ResizePreview", "ControlAreaSelection", "ControlArrow"};
    for (int id = 0; id < 6; ++id) {
        AbstractControl *control = engine.control(id);
        QVERIFY(control);
        QCOMPARE(control->id(), id);
        QCOMPARE(control->metaObject()->className(), classes[id]);
        QCOMPARE(control->zValue(), 4.0);
    }
    QVERIFY(!engine.control(6));
    QVERIFY(!engine.control(-1));

    engine.setRootObject(rootObject(QSize(300, 200)));
    GraphicsRootItem *root = engine.rootItem();
    QCOMPARE(root->rect(), QRectF(0, 0, 300, 200));
    // The pen and blur layers become children of the picture. For the frame and enhancement layers
    // the checks are that they point to it and are in the scene.
    QCOMPARE(engine.penLayer()->parentItem(), root);
    QCOMPARE(engine.blurLayer()->parentItem(), root);
    QCOMPARE(engine.frameLayer()->root(), root);
    QCOMPARE(engine.enhancementLayer()->target(), root);
    QCOMPARE(engine.enhancementLayer()->scene(), &engine);
    QCOMPARE(engine.frameLayer()->scene(), &engine);
    // Every control is given the picture; the arrow control keeps arrows only.
    for (int id = 0; id < 6; ++id) {
        QCOMPARE(engine.control(id)->target(),
                 id == AbstractControl::ControlArrowId ? nullptr : static_cast<QObject *>(root));
        QVERIFY(!engine.control(id)->isVisible());
        QCOMPARE(engine.control(id)->scene(), &engine);
    }
    QVERIFY(!engine.visibleControl());
    view.setScene(nullptr);
}

// The margin on each edge is a hundredth of the shorter side: 1000 / 100 = 10 for the landscape
// row, so the width is 2000 + 2 * 10 = 2020, and 300 / 100 = 3 for the portrait one.
void TestRenderEngine::sceneRectHasAMargin_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRectF>("sceneRect");
    QTest::newRow("landscape") << QSize(2000, 1000) << QRectF(-10, -10, 2020, 1020);
    QTest::newRow("portrait") << QSize(300, 600) << QRectF(-3, -3, 306, 606);
}

void TestRenderEngine::sceneRectHasAMargin()
{
    QFETCH(QSize, picture);
    QFETCH(QRectF, sceneRect);
    Scene s(picture);
    QCOMPARE(s.engine.sceneRect(), sceneRect);

    // The margin is worked out again from the new rectangle: 200 / 100 = 2, so the scene starts at
    // (98, 48) and is 4 wider and 4 higher.
    s.engine.setImageRect(100, 50, 400, 200);
    QCOMPARE(s.engine.rootItem()->rect(), QRectF(100, 50, 400, 200));
    QCOMPARE(s.engine.sceneRect(), QRectF(98, 48, 404, 204));
}

// The first picture is left with a child that is selected and current, and with a visible control,
// so that replacing the root has each of these to clear away.
void TestRenderEngine::secondRootReplacesTheFirst()
{
    Scene s;
    // QPointer turns null when its object is destroyed, so the checks below show that the old root
    // and its child are really gone.
    QPointer<GraphicsRootItem> oldRoot = s.engine.rootItem();
    QPointer<GraphicsItem> child = makeItem(QVariant::fromValue(Enums::RectangleDrawing));
    s.engine.addGraphicsItem(child);
    QCOMPARE(child->parentItem(), oldRoot.data());
    child->setSelected(true);
    s.engine.setCurrentItem(child);
    s.control(AbstractControl::ControlItemId)->setVisible(true);
    QSignalSpy current(&s.engine, &RenderEngine::currentItemChanged);

    s.engine.setRootObject(rootObject(QSize(640, 480)));
    QVERIFY(!oldRoot);
    QVERIFY(!child);
    QVERIFY(!s.engine.currentItem());
    // The current item is dropped without a signal, so a slot that relied on currentItemChanged
    // would not hear of it.
    QCOMPARE(current.count(), 0);
    GraphicsRootItem *root = s.engine.rootItem();
    QCOMPARE(root->rect(), QRectF(0, 0, 640, 480));
    for (int id = 0; id < 6; ++id) {
        QVERIFY(!s.control(id)->isVisible());
        QCOMPARE(s.control(id)->target(),
                 id == AbstractControl::ControlArrowId ? nullptr : static_cast<QObject *>(root));
    }
    // The layers on the picture survive and move to the new one.
    QCOMPARE(s.engine.penLayer()->parentItem(), root);
    QCOMPARE(s.engine.blurLayer()->parentItem(), root);
    QCOMPARE(s.engine.penLayer()->rect(), QRectF(0, 0, 640, 480));
    QCOMPARE(s.engine.frameLayer()->root(), root);
}

void TestRenderEngine::setToolOnlyOnChange()
{
    Scene s;
    GraphicsItem *item = makeItem(QVariant::fromValue(Enums::ImageDrawing));
    s.engine.addGraphicsItem(item);
    item->setSelected(true);
    AbstractControl *crop = s.control(AbstractControl::ControlCropId);
    crop->setVisible(true);
    QSignalSpy selected(&s.engine, &RenderEngine::selectedTool);

    // Select is already the tool of a new engine, so this is no change: no signal, and the
    // selection and the visible control stay as they are.
    s.engine.setTool(Enums::Tool::Select);
    QCOMPARE(selected.count(), 0);
    QVERIFY(item->isSelected());
    QVERIFY(crop->isVisible());

    // A real change signals once, clears the selection and hides the crop control, although the
    // new tool is Crop.
    s.engine.setTool(Enums::Tool::Crop);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).value<Enums::Tool>(), Enums::Tool::Crop);
    QCOMPARE(s.engine.tool(), Enums::Tool::Crop);
    QVERIFY(!item->isSelected());
    QVERIFY(!crop->isVisible());

    // A tool that hid the picture gets it back with the next tool.
    s.engine.rootItem()->setVisible(false);
    s.engine.setTool(Enums::Tool::Text);
    QVERIFY(s.engine.rootItem()->isVisible());
}

// Items whose type is missing or cannot be read go the arrow control's way. In those two rows the
// item is no GraphicsArrowItem, so arrowControl is true but both controls end up with a null
// target.
void TestRenderEngine::currentItemPicksTheControl_data()
{
    QTest::addColumn<QVariant>("drawingType");
    QTest::addColumn<bool>("arrowControl");
    QTest::newRow("arrow") << QVariant::fromValue(Enums::ArrowDrawing) << true;
    QTest::newRow("no drawing type") << QVariant() << true;
    QTest::newRow("unreadable drawing type") << QVariant(QStringLiteral("shape")) << true;
    QTest::newRow("rectangle") << QVariant::fromValue(Enums::RectangleDrawing) << false;
    QTest::newRow("text") << QVariant::fromValue(Enums::TextDrawing) << false;
}

void TestRenderEngine::currentItemPicksTheControl()
{
    QFETCH(QVariant, drawingType);
    QFETCH(bool, arrowControl);
    Scene s;
    GraphicsItem *item = makeItem(drawingType);
    // makeItem() builds a plain GraphicsItem; the arrow row has to have the real class for the
    // cast in the check below to succeed.
    if (drawingType == QVariant::fromValue(Enums::ArrowDrawing)) {
        delete item;
        auto *object = new GraphicsObject(GraphicsObject::Item);
        object->setValue(QLatin1String("DrawingType"), drawingType);
        item = new GraphicsArrowItem(object);
    }
    s.engine.addGraphicsItem(item);
    AbstractControl *selection = s.control(AbstractControl::ControlAreaSelectionId);
    selection->setVisible(true);
    QSignalSpy current(&s.engine, &RenderEngine::currentItemChanged);

    s.engine.setCurrentItem(item);
    QCOMPARE(current.count(), 1);
    QCOMPARE(s.engine.currentItem(), item);
    // The arrow control takes arrow items only.
    const bool arrowItem = qobject_cast<GraphicsArrowItem *>(item);
    QCOMPARE(s.control(AbstractControl::ControlArrowId)->target(), arrowControl && arrowItem ? item : nullptr);
    QCOMPARE(s.control(AbstractControl::ControlItemId)->target(), arrowControl ? nullptr : item);
    QVERIFY(!selection->isVisible());

    s.engine.setCurrentItem(item);
    QCOMPARE(current.count(), 1);
}

void TestRenderEngine::currentItemNone()
{
    Scene s;
    GraphicsItem *first = makeItem(QVariant::fromValue(Enums::ImageDrawing));
    GraphicsItem *second = makeItem(QVariant::fromValue(Enums::ImageDrawing));
    s.engine.addGraphicsItem(first);
    s.engine.addGraphicsItem(second);
    first->setSelected(true);
    s.engine.setCurrentItem(first);

    // The new current item takes over the selection of the old one.
    s.engine.setCurrentItem(second);
    QVERIFY(!first->isSelected());

    AbstractControl *crop = s.control(AbstractControl::ControlCropId);
    crop->setVisible(true);
    // Without a current item the visible crop control is hidden, and the item and arrow controls
    // lose their targets.
    s.engine.setCurrentItem(nullptr);
    QVERIFY(!crop->isVisible());
    QVERIFY(!s.control(AbstractControl::ControlItemId)->target());
    QVERIFY(!s.control(AbstractControl::ControlArrowId)->target());
}

void TestRenderEngine::addGraphicsItem()
{
    // An engine without a root item takes the item at the top level, and adding it twice leaves
    // one entry in items().
    RenderEngine engine;
    QScopedPointer<GraphicsItem> item(makeItem(QVariant::fromValue(Enums::StarDrawing)));
    engine.addGraphicsItem(item.data());
    QCOMPARE(item->scene(), &engine);
    QVERIFY(!item->parentItem());
    engine.addGraphicsItem(item.data());
    QCOMPARE(engine.items().size(), 1);
    // removeItem() hands ownership back to the caller, whose scoped pointer then deletes the item
    // outside the scene.
    engine.removeItem(item.data());

    Scene s;
    GraphicsItem *child = makeItem(QVariant::fromValue(Enums::StarDrawing));
    s.engine.addGraphicsItem(child);
    QCOMPARE(child->parentItem(), s.engine.rootItem());
}

void TestRenderEngine::cropAndCancelSwapControls()
{
    Scene s;
    GraphicsItem *item = makeItem(QVariant::fromValue(Enums::ImageDrawing));
    s.engine.addGraphicsItem(item);
    s.engine.setCurrentItem(item);
    // crop() and cancel() are signals of the concrete classes, hence the casts; emitting them here
    // exercises the engine's own reaction to them.
    auto *itemControl = qobject_cast<ControlItem *>(s.control(AbstractControl::ControlItemId));
    auto *crop = qobject_cast<ControlCrop *>(s.control(AbstractControl::ControlCropId));
    itemControl->setVisible(true);

    emit itemControl->crop();
    QVERIFY(!itemControl->isVisible());
    QVERIFY(crop->isVisible());
    // The crop control now works on the item and no longer on the picture that setRootObject()
    // gave it.
    QCOMPARE(crop->target(), item);

    emit crop->cancel();
    QVERIFY(!crop->isVisible());
    QVERIFY(itemControl->isVisible());
}

void TestRenderEngine::hideAndRestoreControls()
{
    Scene s;
    // Two controls are shown at once. visibleControl() reports the crop control, yet hiding and
    // restoring has to remember both, and a control that was hidden before stays hidden.
    s.control(AbstractControl::ControlCropId)->setVisible(true);
    s.control(AbstractControl::ResizePreviewId)->setVisible(true);
    QCOMPARE(s.engine.visibleControl(), s.control(AbstractControl::ControlCropId));

    s.engine.hideControls();
    QVERIFY(!s.engine.visibleControl());
    s.engine.restoreControls();
    QVERIFY(s.control(AbstractControl::ControlCropId)->isVisible());
    QVERIFY(s.control(AbstractControl::ResizePreviewId)->isVisible());
    QVERIFY(!s.control(AbstractControl::ControlItemId)->isVisible());
}

void TestRenderEngine::contentRect()
{
    Scene s(QSize(300, 200));
    // The content reaches 1 unit past the picture on each side, less than the scene's margin,
    // which for this size is 200 / 100 = 2.
    QCOMPARE(s.engine.contentRect(), QRectF(-1, -1, 302, 202));

    s.engine.setCollageLayer(nullptr);
    QVERIFY(!s.engine.collageLayer());
    auto *collage = new GraphicsCollageLayer;
    Collage::Setting setting;
    setting.canvasSize = QSize(800, 600);
    collage->setSetting(setting);
    // The position does not enter the expected rectangle, since boundingRect() is in the collage's
    // own coordinates.
    collage->setPos(50, 50);
    s.engine.setCollageLayer(collage);
    QCOMPARE(collage->scene(), &s.engine);
    QCOMPARE(s.engine.collageLayer(), collage);
    QCOMPARE(s.engine.contentRect(), collage->boundingRect());
}

// A cell is a hundredth of the picture's width, rounded down: 99 gives 0, 150 gives 1 and 599
// gives 5.
void TestRenderEngine::checkerboardCells_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("cell");
    QTest::newRow("too narrow for a cell") << 99 << 0;
    QTest::newRow("one pixel cells") << 150 << 1;
    QTest::newRow("five pixel cells") << 599 << 5;
}

void TestRenderEngine::checkerboardCells()
{
    QFETCH(int, width);
    QFETCH(int, cell);
    Scene s(QSize(width, 60));
    s.engine.setBackgroundBrush(Qt::blue);

    QImage canvas(width, 60, QImage::Format_ARGB32);
    // Black is none of the expected colours, so a pixel that was not painted fails the check.
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        // Source and target have the same size, so one scene unit is one pixel and the sample
        // points below can be given in cells.
        s.engine.render(&painter, QRectF(canvas.rect()), QRectF(0, 0, width, 60));
    }
    // White first, grey in the second cell; nothing but the background without cells.
    const QColor grey(0xB3, 0xB3, 0xB3);
    if (cell == 0) {
        QCOMPARE(canvas.pixelColor(10, 10), QColor(Qt::blue));
    } else {
        // The colour goes by column plus row, white when the sum is even. With 5 pixel cells the
        // three points lie in cells (0, 0), (1, 0) and (1, 1); with 1 pixel cells they lie in (1,
        // 1), (2, 1) and (2, 2), which gives the same white, grey, white.
        QCOMPARE(canvas.pixelColor(1, 1), QColor(Qt::white));
        QCOMPARE(canvas.pixelColor(cell + 1, 1), grey);
        QCOMPARE(canvas.pixelColor(cell + 1, cell + 1), QColor(Qt::white));
    }

    // Switched off, only the background is drawn.
    s.engine.setCheckerboardVisible(false);
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        s.engine.render(&painter, QRectF(canvas.rect()), QRectF(0, 0, width, 60));
    }
    QCOMPARE(canvas.pixelColor(1, 1), QColor(Qt::blue));
}

QTEST_MAIN(TestRenderEngine)
#include "tst_renderengine.moc"
