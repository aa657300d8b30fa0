/*
 * Checks how graphics items keep rectangle, position and scene geometry in step, and how they
 * answer mouse, hover and tool changes. The geometry tests drive a bare item with no scene and spy
 * on its change signal. The interaction tests build a document fixture, send synthetic events into
 * its scene, then read the results from the item, the undo stack or the layer list. Layers and the
 * root item are covered as special kinds that must refuse selection. In the event tests the order
 * matters: tool and selection are set before the press, and spies are attached after the setup
 * they must not count.
 */
#include "canvas/layers/graphicslayer.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/graphicsitem.h"
#include "document/graphicsobject.h"
#include "document/graphicsrootitem.h"

#include "documentfixture.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QUndoStack>

namespace {

// Returns an unparented item that owns its object, so the caller must either delete the item or
// hand it to a document. The drawing type goes into the object before the item is built on it.
GraphicsItem *makeItem(Enums::DrawingType type, const QRectF &rect = QRectF(10, 10, 40, 30))
{
    auto *object = new GraphicsObject(GraphicsObject::Item, QStringLiteral("Shape"));
    object->setValue(QLatin1String("DrawingType"), QVariant::fromValue(type));
    auto *item = new GraphicsItem(object);
    item->setRect(rect);
    return item;
}

// Delivers one synthetic left-button event straight to the scene and returns once it has been
// handled, so a test can check the result on the next line. A drag needs a press, at least one
// move and a release, in that order.
void sendMouse(QGraphicsScene *scene, QEvent::Type type, const QPointF &scenePos,
               Qt::MouseButtons buttons = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(scenePos);
    // Qt reports the button that caused an event apart from the buttons held during it. A move is
    // caused by no button but keeps the held ones, while a release names the left button and
    // leaves none held.
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : buttons);
    event.setButtonDownScenePos(Qt::LeftButton, scenePos);
    event.setModifiers(modifiers);
    QCoreApplication::sendEvent(scene, &event);
}

void hover(QGraphicsScene *scene, QGraphicsItem *item, QEvent::Type type)
{
    QGraphicsSceneHoverEvent event(type);
    // The event goes directly to the given item, so the scene does not have to find out what lies
    // under a pointer, and no position needs to be set.
    scene->sendEvent(item, &event);
}

} // namespace

// Counts its paints; a layer that reacts to no key of its own.
class CountingLayer : public GraphicsLayer
{
public:
    CountingLayer() : GraphicsLayer(QStringLiteral("Counting layer")) {}
    // Draws nothing and leaves its arguments alone, so a rise in the count is the sole trace of a
    // repaint.
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { ++paints; }
    int paints = 0;
};

// Qt Test runs the private slots as tests; a slot ending in _data supplies rows, and its namesake
// runs once per row. Because Q_OBJECT stands in a source file, the generated moc file has to be
// included at the end.
class TestGraphicsItem : public QObject
{
    Q_OBJECT
private slots:
    void dragTo_data();
    void dragTo();
    void resizeTo_data();
    void resizeTo();
    void geometry();
    void innerRect_data();
    void innerRect();
    void nameAndDrawingType();
    void cloneCopiesGeometryAndIsCreated();
    void dragMovesAndReportsOnce();
    void altPressLeavesACopy();
    void toolGrantsNothing();
    void layerIsNeverSelectedOrMoved();
    void layerRepaintsOnAnyKey();
    void rootItemPaintsItsPicture();
};

void TestGraphicsItem::dragTo_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QRectF>("rect");

    // Dragging up and to the left still gives a positive size: from (30, 40) to (10, 10) the
    // corner becomes (10, 10) and the size 20 by 30.
    QTest::newRow("plain") << QPointF(30, 40) << QPointF(10, 10) << 0 << QRectF(10, 10, 20, 30);
    QTest::newRow("equal points") << QPointF(10, 10) << QPointF(10, 10) << 0 << QRectF(10, 10, 0, 0);
    // The drag spans 20 by 5, so the longer side, 20, is used for both.
    QTest::newRow("ctrl squares on the longer side") << QPointF(10, 10) << QPointF(30, 15)
                                                     << int(Qt::ControlModifier) << QRectF(10, 10, 20, 20);
    // With a height of exactly 0 there is no direction to follow, and the square is laid above the
    // start: y runs from 10 - 20 = -10 to 10.
    QTest::newRow("ctrl level with start goes up") << QPointF(10, 10) << QPointF(30, 10)
                                                   << int(Qt::ControlModifier) << QRectF(10, -10, 20, 20);
    // The offsets are -5 and -30, so the side is 30 and both directions stay negative, which puts
    // the corner at (10 - 30, 10 - 30) = (-20, -20).
    QTest::newRow("ctrl upwards and left") << QPointF(10, 10) << QPointF(5, -20) << int(Qt::ControlModifier)
                                           << QRectF(-20, -20, 30, 30);
    QTest::newRow("ctrl shift does not square") << QPointF(10, 10) << QPointF(30, 15)
                                                << int(Qt::ControlModifier | Qt::ShiftModifier)
                                                << QRectF(10, 10, 20, 5);
}

void TestGraphicsItem::dragTo()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(int, modifiers);
    QFETCH(QRectF, rect);

    GraphicsItem item(new GraphicsObject(GraphicsObject::Item));
    // The item lives on the stack and deletes the object passed to it; the spy is declared later
    // and so is destroyed first.
    QSignalSpy changed(&item, &GraphicsItem::changedRect);
    item.dragTo(from, to, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(item.rect(), rect);
    QCOMPARE(item.pos(), rect.topLeft());
    QCOMPARE(item.size(), rect.size());
    // The count after the first call is the baseline rather than a fixed number. What matters is
    // that repeating the same drag leaves the rectangle unchanged and so emits nothing more.
    const int once = changed.count();
    item.dragTo(from, to, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(changed.count(), once);
}

void TestGraphicsItem::resizeTo_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QRectF>("rect");

    QTest::newRow("plain") << QPointF(50, 30) << 0 << QRectF(10, 10, 40, 20);
    // The start is the top left corner (10, 10), so the point gives a width of 40 and a height of
    // 20. The height grows to 40 and stays downwards.
    QTest::newRow("ctrl keeps height's sign") << QPointF(50, 30) << int(Qt::ControlModifier)
                                              << QRectF(10, 10, 40, 40);
    // Here the height is 0 - 10 = -10. It takes the width's 40 but keeps its minus sign, so the
    // square covers y from -30 to 10.
    QTest::newRow("ctrl above the start") << QPointF(50, 0) << int(Qt::ControlModifier) << QRectF(10, -30, 40, 40);
    // The point lies 10 to the left of the start, so the start becomes the right edge and the
    // rectangle is normalised to x from 0 to 10.
    QTest::newRow("left of the start") << QPointF(0, 30) << 0 << QRectF(0, 10, 10, 20);
}

void TestGraphicsItem::resizeTo()
{
    QFETCH(QPointF, point);
    QFETCH(int, modifiers);
    QFETCH(QRectF, rect);

    GraphicsItem item(new GraphicsObject(GraphicsObject::Item));
    // The old size of 5 by 5 has no part in the expected results; what resizing keeps is the
    // corner at (10, 10) as the fixed point.
    item.setRect(QRectF(10, 10, 5, 5));
    QSignalSpy changed(&item, &GraphicsItem::changedRect);
    item.resizeTo(point, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(item.rect(), rect);
    QCOMPARE(item.pos(), rect.topLeft());
    QCOMPARE(changed.count(), 1);
}

void TestGraphicsItem::geometry()
{
    GraphicsItem item(new GraphicsObject(GraphicsObject::Item));
    QSignalSpy changed(&item, &GraphicsItem::changedRect);
    item.setRect(QRectF(20, 30, 40, 20));
    QCOMPARE(changed.count(), 1);
    // Setting an equal rectangle must stay silent, or listeners would react to changes that did
    // not happen.
    item.setRect(QRectF(20, 30, 40, 20));
    QCOMPARE(changed.count(), 1);

    // The default pen is one unit wide; half of it lies outside.
    QCOMPARE(item.boundingRect(), QRectF(-0.5, -0.5, 41, 21));

    // With the second argument true the point is the centre: (100 - 40 / 2, 100 - 20 / 2) = (80,
    // 90). Without it, as in the next call, the point is the top left corner.
    item.moveTo(QPointF(100, 100), true);
    QCOMPARE(item.rect(), QRectF(80, 90, 40, 20));
    QCOMPARE(item.pos(), QPointF(80, 90));
    item.moveTo(QPointF(5, 6));
    QCOMPARE(item.rect(), QRectF(5, 6, 40, 20));
    QCOMPARE(changed.count(), 3);

    // The rectangle follows any position change, silently.
    item.setPos(7, 8);
    QCOMPARE(item.rect(), QRectF(7, 8, 40, 20));
    QCOMPARE(changed.count(), 3);

    item.setRotation(90);
    const QPolygonF polygon = item.scenePolygon();
    // The item turns about its own top left corner at (7, 8). A quarter turn maps local (x, y) to
    // (-y, x), so the 40 by 20 shape covers x from 7 - 20 = -13 to 7 and y from 8 to 48. The pen
    // margin is not included.
    QCOMPARE(polygon.boundingRect(), QRectF(-13, 8, 20, 40));

    item.setRotation(0);
    item.setTransform(QTransform::fromScale(2, 0.5));
    // The scale applies to the size but not to the position: 40 * 2 = 80 and 20 * 0.5 = 10, with
    // the corner still at (7, 8).
    QCOMPARE(item.transformedRect(), QRectF(7, 8, 80, 10));
}

void TestGraphicsItem::innerRect_data()
{
    QTest::addColumn<QVariant>("outline");
    QTest::addColumn<QRectF>("inner");

    QTest::newRow("no outline key") << QVariant() << QRectF(0, 0, 40, 20);
    QTest::newRow("zero") << QVariant(0) << QRectF(0, 0, 40, 20);
    // The inner rectangle is in local coordinates, so the item's position of (50, 50) does not
    // show. An outline of 10 takes 5 from each edge, leaving 30 by 10.
    QTest::newRow("half on each side") << QVariant(10) << QRectF(5, 5, 30, 10);
    // Half of 30 would be 15 from each edge and turn the height of 20 negative. The inset stops at
    // 10, half the height, which leaves 20 by 0.
    QTest::newRow("wider than the height") << QVariant(30) << QRectF(10, 10, 20, 0);
}

void TestGraphicsItem::innerRect()
{
    QFETCH(QVariant, outline);
    QFETCH(QRectF, inner);

    auto *object = new GraphicsObject(GraphicsObject::Item);
    // The row with an invalid variant leaves the key out altogether, which must give the same
    // result as an outline of 0.
    if (outline.isValid())
        object->setValue(QLatin1String("OutlineSize"), outline);
    GraphicsItem item(object);
    item.setRect(QRectF(50, 50, 40, 20));
    QCOMPARE(item.innerRect(), inner);
}

void TestGraphicsItem::nameAndDrawingType()
{
    // An item may be built without an object, and its name must then still be readable.
    GraphicsItem nameless(nullptr);
    QCOMPARE(nameless.name(), QString("No name"));

    QScopedPointer<GraphicsItem> star(makeItem(Enums::StarDrawing));
    QCOMPARE(star->name(), QString("Shape"));
    QCOMPARE(star->drawingType(), Enums::StarDrawing);
    // The item passes the value on to its object. Text that cannot be read as a drawing type falls
    // back to ArrowDrawing instead of keeping the star.
    star->setValue(QLatin1String("DrawingType"), QStringLiteral("not a number"));
    QCOMPARE(star->drawingType(), Enums::ArrowDrawing);

    // The guarded pointer turns null when the object is destroyed, which proves that deleting the
    // item deletes its object too.
    QPointer<GraphicsObject> object = star->object();
    star.reset();
    QVERIFY(!object);
}

void TestGraphicsItem::cloneCopiesGeometryAndIsCreated()
{
    QScopedPointer<GraphicsItem> item(makeItem(Enums::RectangleDrawing, QRectF(5, 5, 30, 20)));
    item->setRotation(15);
    item->setTransform(QTransform::fromScale(1, 2));
    QScopedPointer<GraphicsItem> copy(item->clone());
    QCOMPARE(copy->rect(), item->rect());
    QCOMPARE(copy->pos(), item->pos());
    QCOMPARE(copy->rotation(), 15.0);
    QCOMPARE(copy->transform(), item->transform());
    // A clone counts as finished at once, although its source is still in the state a new item
    // starts with.
    QCOMPARE(copy->state(), GraphicsItem::Created);
    QCOMPARE(item->state(), GraphicsItem::Creating);
    // Both items delete their object, so sharing one would free it twice.
    QVERIFY(copy->object() != item->object());
    QVERIFY(copy->name().startsWith(QLatin1String("Shape copy")));
}

void TestGraphicsItem::dragMovesAndReportsOnce()
{
    DocumentFixture f;
    GraphicsItem *item = makeItem(Enums::RectangleDrawing);
    f.document.addItem(item);
    QSignalSpy moved(item, &GraphicsItem::moved);
    // Local (5, 5) is clear of the corner and is mapped to the scene, because the events carry
    // scene positions.
    const QPointF inside = item->mapToScene(QPointF(5, 5));

    // A click without movement is no move.
    sendMouse(f.scene(), QEvent::GraphicsSceneMousePress, inside);
    sendMouse(f.scene(), QEvent::GraphicsSceneMouseRelease, inside);
    QCOMPARE(moved.count(), 0);
    QVERIFY(item->isSelected());

    sendMouse(f.scene(), QEvent::GraphicsSceneMousePress, inside);
    sendMouse(f.scene(), QEvent::GraphicsSceneMouseMove, inside + QPointF(20, 10));
    QCOMPARE(item->rect(), QRectF(30, 20, 40, 30));
    sendMouse(f.scene(), QEvent::GraphicsSceneMouseRelease, inside + QPointF(20, 10));
    QCOMPARE(moved.count(), 1);
    // The second signal argument is the position before the drag, the value an undo step needs to
    // return to.
    QCOMPARE(moved.at(0).at(1).toPointF(), QPointF(10, 10));

    // The document made it one undo step.
    QUndoStack *stack = f.document.commandManager()->mainStack();
    // Adding the item through the document leaves no step on this stack, so the single entry is
    // the drag, and the click before it added none.
    QCOMPARE(stack->count(), 1);
    stack->undo();
    QCOMPARE(item->rect(), QRectF(10, 10, 40, 30));
}

void TestGraphicsItem::altPressLeavesACopy()
{
    DocumentFixture f;
    GraphicsItem *item = makeItem(Enums::EllipseDrawing);
    f.document.addItem(item);
    // The current object's frame takes the presses on it; the item takes them while it is not current.
    item->setSelected(false);
    const QPointF inside = item->mapToScene(QPointF(5, 5));

    sendMouse(f.scene(), QEvent::GraphicsSceneMousePress, inside, Qt::LeftButton, Qt::AltModifier);
    // The copy is already listed after the press, before the pointer has moved.
    QCOMPARE(LayerWidget::instance()->count(), 2);
    sendMouse(f.scene(), QEvent::GraphicsSceneMouseMove, inside + QPointF(50, 0), Qt::LeftButton, Qt::AltModifier);
    sendMouse(f.scene(), QEvent::GraphicsSceneMouseRelease, inside + QPointF(50, 0));

    GraphicsItem *copy = nullptr;
    for (QGraphicsItem *child : f.scene()->rootItem()->childItems()) {
        auto *candidate = dynamic_cast<GraphicsItem *>(child);
        // The root may hold children of other kinds, for which the cast gives null. The type check
        // and the comparison with the original then leave the copy.
        if (candidate && candidate != item && candidate->drawingType() == Enums::EllipseDrawing)
            copy = candidate;
    }
    QVERIFY(copy);
    QCOMPARE(copy->rect(), QRectF(10, 10, 40, 30));
    // The original follows the pointer, 10 + 50 = 60, while the copy stays behind at the old
    // place.
    QCOMPARE(item->rect(), QRectF(60, 10, 40, 30));
    QVERIFY(item->isSelected());
    QVERIFY(!copy->isSelected());
    // A plain drag leaves one step, so the copy accounts for a second one.
    QCOMPARE(f.document.commandManager()->mainStack()->count(), 2);
}

void TestGraphicsItem::toolGrantsNothing()
{
    DocumentFixture f;
    GraphicsItem *item = makeItem(Enums::ImageDrawing);
    f.document.addItem(item);
    // Deselecting comes before the tool change and the spies, so that its own signal is not
    // counted below.
    item->setSelected(false);
    f.document.setTool(Enums::Tool::Draw);
    QSignalSpy selected(item, &GraphicsItem::selected);
    QSignalSpy moved(item, &GraphicsItem::moved);
    const QPointF inside = item->mapToScene(QPointF(5, 5));

    hover(f.scene(), item, QEvent::GraphicsSceneHoverEnter);
    QVERIFY(!item->hasCursor());
    sendMouse(f.scene(), QEvent::GraphicsSceneMousePress, inside);
    sendMouse(f.scene(), QEvent::GraphicsSceneMouseMove, inside + QPointF(20, 20));
    sendMouse(f.scene(), QEvent::GraphicsSceneMouseRelease, inside + QPointF(20, 20));
    QCOMPARE(item->rect(), QRectF(10, 10, 40, 30));
    QCOMPARE(moved.count(), 0);
    // Selecting from code is refused as well, not just selecting with the mouse: neither call may
    // report a change.
    item->setSelected(true);
    item->setSelected(false);
    QCOMPARE(selected.count(), 0);

    // Under Select the same item shows the move cursor until the pointer leaves.
    f.document.setTool(Enums::Tool::Select);
    hover(f.scene(), item, QEvent::GraphicsSceneHoverEnter);
    QVERIFY(item->hasCursor());
    hover(f.scene(), item, QEvent::GraphicsSceneHoverLeave);
    QVERIFY(!item->hasCursor());
}

void TestGraphicsItem::layerIsNeverSelectedOrMoved()
{
    DocumentFixture f;
    auto *layer = new CountingLayer;
    layer->setRect(QRectF(0, 0, 100, 100));
    // The raised Z value puts the layer above items at the default height, so that the presses
    // really meet it.
    layer->setZValue(10);
    f.scene()->addItem(layer);
    QCOMPARE(layer->drawingType(), Enums::NonDrawing);
    QCOMPARE(layer->object()->objectType(), GraphicsObject::Layer);
    QCOMPARE(layer->name(), QString("Counting layer"));
    QSignalSpy selected(layer, &GraphicsItem::selected);

    using T = Enums::Tool;
    for (T tool : {T::Select, T::AddImage, T::Text, T::Draw, T::Crop, T::All}) {
        // The spy is shared by all rounds, so its count has to stay 0 across the tools.
        f.scene()->setTool(tool);
        sendMouse(f.scene(), QEvent::GraphicsSceneMousePress, QPointF(50, 50));
        sendMouse(f.scene(), QEvent::GraphicsSceneMouseMove, QPointF(70, 70));
        sendMouse(f.scene(), QEvent::GraphicsSceneMouseRelease, QPointF(70, 70));
        QCOMPARE(layer->rect(), QRectF(0, 0, 100, 100));
        QCOMPARE(selected.count(), 0);
        // The text tool places a text on the press: never the layer.
        QVERIFY(f.document.selectedObject() != layer->object());
    }
}

void TestGraphicsItem::layerRepaintsOnAnyKey()
{
    DocumentFixture f;
    auto *layer = new CountingLayer;
    layer->setRect(QRectF(0, 0, 100, 100));
    f.scene()->addItem(layer);
    // Painting happens later, from the event loop, so the test waits. The first paint must be over
    // before the baseline is taken, or it could pass for the repaint being tested.
    QTRY_VERIFY(layer->paints > 0);
    const int before = layer->paints;
    layer->object()->setValue(QLatin1String("SomethingNobodyReads"), 1);
    QTRY_VERIFY(layer->paints > before);
}

void TestGraphicsItem::rootItemPaintsItsPicture()
{
    QImage picture(200, 100, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    auto *root = new GraphicsObject(GraphicsObject::Root);
    root->setValue(QLatin1String("Image"), picture);
    GraphicsRootItem item(root);
    // The rectangle comes from the picture's size. The bounding rectangle equals it, without the
    // half pen width that an ordinary item adds.
    QCOMPARE(item.rect(), QRectF(0, 0, 200, 100));
    QCOMPARE(item.boundingRect(), QRectF(0, 0, 200, 100));
    QCOMPARE(item.drawingType(), Enums::NonDrawing);
    QVERIFY(!(item.flags() & QGraphicsItem::ItemIsSelectable));

    // A picture of another size is squeezed into the old rectangle until the scene sets a new one.
    QImage red(50, 50, QImage::Format_ARGB32);
    red.fill(Qt::red);
    root->setValue(QLatin1String("Image"), red);
    QCOMPARE(item.rect(), QRectF(0, 0, 200, 100));
    QImage canvas(200, 100, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    {
        // The inner block ends the painter before the canvas is read back.
        QPainter painter(&canvas);
        item.paint(&painter, nullptr, nullptr);
    }
    // This pixel lies far outside 50 by 50, so it is red only if the picture was stretched over
    // the whole rectangle.
    QCOMPARE(canvas.pixelColor(190, 90), QColor(Qt::red));
    QCOMPARE(item.image(), red);

    // A value that is no picture keeps the one there is.
    root->setValue(QLatin1String("Image"), QStringLiteral("nothing"));
    QCOMPARE(item.image(), red);
}

// Scenes and widgets need a full GUI application, which this macro creates before running the
// tests.
QTEST_MAIN(TestGraphicsItem)
#include "tst_graphicsitem.moc"
