/*
 * Exercises the frame around the current object: its outline, resize dots, rotation handles and
 * the crop button shown for images. Framed sets up a picture with one object, a zoom and an angle;
 * tests then send scene mouse events and compare the object, both frames, the reported signals and
 * the undo stack. Drag distances are converted between view pixels, scene units and the object's
 * turned axes, because handles keep their size on screen while the object scales. Other tests
 * cover tools that forbid changes, text being edited and a target that has been deleted.
 */
#include "../../editorthemedtest.h"
#include "../../document/documentfixture.h"
#include "canvas/controls/controlitem.h"
#include "canvas/controls/controlresize.h"
#include "canvas/controls/controlrotate.h"
#include "canvas/controls/dotitemhandle.h"
#include "canvas/controls/rotationitemhandle.h"
#include "canvas/renderengine.h"
#include "canvasinput.h"
#include "document/commandmanager.h"
#include "document/graphicsobject.h"
#include "document/items/graphicstextitem.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/cbutton.h"

#include <QDir>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QUndoStack>

namespace {

// An object that paints its picture, so that a screenshot shows it.
class PictureItem : public GraphicsItem
{
public:
    using GraphicsItem::GraphicsItem;
    // The stored image is stretched to the item's current size from the local origin, so resizing
    // and turning the item carry the picture along.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->drawImage(QRectF(QPointF(0, 0), size()), object()->valueAs<QImage>(QLatin1String("Image")));
    }
};

QImage picture(const QSize &size)
{
    // A new QImage holds undefined pixels, so the gradient has to cover its whole rectangle.
    QImage image(size, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(240, 170, 40));
    gradient.setColorAt(1, QColor(200, 40, 90));
    painter.fillRect(image.rect(), gradient);
    return image;
}

GraphicsItem *makeItem(Enums::DrawingType type, const QRectF &rect)
{
    auto *object = new GraphicsObject(GraphicsObject::Item, QStringLiteral("Object"));
    // The type and the picture are stored on the object before the item is built from it. The
    // picture is as large as the rectangle, which fixes the proportions an image starts with.
    object->setValue(QLatin1String("DrawingType"), QVariant::fromValue(type));
    GraphicsItem *item = nullptr;
    if (type == Enums::ImageDrawing) {
        object->setValue(QLatin1String("Image"), picture(rect.size().toSize()));
        item = new PictureItem(object);
    } else {
        item = new GraphicsItem(object);
    }
    item->setRect(rect);
    return item;
}

// Sets an absolute zoom whatever was there before. Framed::pixels() later reads the factor back
// from the view's transform.
void setZoom(WorkplaceView &view, double zoom)
{
    view.resetTransform();
    view.scale(zoom, zoom);
    view.setZoom(zoom);
}

QPolygonF sceneCorners(const QGraphicsItem *item, const QRectF &local)
{
    return item->mapToScene(local);
}

// A polygon made from a rectangle has a fifth point repeating the first, so four are enough.
// Points are compared in order, so a frame turned by 90 degrees on a square object would not
// match.
bool sameCorners(const QPolygonF &a, const QPolygonF &b)
{
    for (int i = 0; i < 4; ++i) {
        if (!samePoint(a.at(i), b.at(i), 1e-6))
            return false;
    }
    return true;
}

// A picture with one object on it, current and framed.
struct Framed
{
    explicit Framed(Enums::DrawingType type = Enums::RectangleDrawing, double zoom = 1, double angle = 0,
                    const QRectF &rect = QRectF(400, 300, 400, 240))
        : f(QSize(2000, 1500))
    {
        item = makeItem(type, rect);
        item->setRotation(angle);
        // Adding the object also makes it the current one, which is why the control found next
        // already has it as its target.
        f.document.addItem(item);
        control = qobject_cast<ControlItem *>(f.scene()->control(AbstractControl::ControlItemId));
        setZoom(f.view, zoom);
        f.view.centerOn(item);
    }

    ControlResize *resizeFrame() const { return control->resizeFrame(); }
    ControlRotate *rotateFrame() const { return control->rotateFrame(); }
    // Converts a distance in view pixels to scene units: 40 x 20 pixels are 10 x 5 units at zoom 4
    // and 160 x 80 at 0.25. One factor serves both axes, as setZoom scales them alike.
    QSizeF pixels(double x, double y) const { return QSizeF(x, y) / f.view.transform().m11(); }
    QPointF centre() const { return item->mapToScene(QRectF(QPointF(0, 0), item->size()).center()); }

    // The frames lie on the object.
    bool framesOnItem() const
    {
        // Comparing corners in the scene checks position, size and angle of both frames together.
        const QPolygonF corners = sceneCorners(item, QRectF(QPointF(0, 0), item->size()));
        return sameCorners(sceneCorners(resizeFrame(), resizeFrame()->rect()), corners)
            && sameCorners(sceneCorners(rotateFrame(), rotateFrame()->rect()), corners);
    }

    DocumentFixture f;
    GraphicsItem *item = nullptr;
    ControlItem *control = nullptr;
};

struct GestureSpies
{
    explicit GestureSpies(GraphicsItem *item)
        : moved(item, &GraphicsItem::moved), resized(item, &GraphicsItem::resized),
          rotated(item, &GraphicsItem::rotated)
    {
    }
    // The order is moved, resized, rotated; expected lists in the tests rely on it.
    QList<int> counts() const { return {moved.count(), resized.count(), rotated.count()}; }

    QSignalSpy moved;
    QSignalSpy resized;
    QSignalSpy rotated;
};

} // namespace

class TestControlItem : public QObject
{
    Q_OBJECT
private slots:
    void followsTheCurrentObject();
    void gestures_data();
    void gestures();
    void proportionsOfAnImage();
    void cropButtonStaysInsideTheView_data();
    void cropButtonStaysInsideTheView();
    void toolWithoutPermissions();
    void textBeingEditedHasNoHandles();
    void doubleClickEditsAText();
    void targetGone();
    void screenshotOfARotatedImage();
};

void TestControlItem::followsTheCurrentObject()
{
    Framed s(Enums::RectangleDrawing, 1, 30);
    QCOMPARE(s.control->target(), s.item);
    QVERIFY(s.control->isVisible());
    QVERIFY(s.resizeFrame()->dotsVisible());
    QVERIFY(s.rotateFrame()->handlesVisible());
    QVERIFY(s.framesOnItem());
    // A rectangle gets no crop button; for an image the button is visible, as
    // cropButtonStaysInsideTheView checks.
    QVERIFY(!s.control->cropButton()->isVisible());

    // A change of the object from elsewhere moves the frames with it, also
    // after the same object was given again.
    s.control->setTarget(s.item);
    s.item->setRect(QRectF(100, 120, 300, 200));
    QVERIFY(s.framesOnItem());

    // The grab area, in scene coordinates: the body and the rotation corners, not beyond.
    const QPainterPath shape = s.control->controlShape();
    QVERIFY(shape.contains(s.centre()));
    const RotationItemHandle *corner = s.rotateFrame()->handle(3);
    // (22, 22) in the handle's own coordinates is the spot where gestures() presses to turn the
    // object, so it must belong to the grab area; (40, 40) is already too far out.
    QVERIFY(shape.contains(handleToScene(&s.f.view, corner, QPointF(22, 22))));
    QVERIFY(!shape.contains(handleToScene(&s.f.view, corner, QPointF(40, 40))));
}

void TestControlItem::gestures_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("angle");
    // Three zooms with two angles each make six rows, so the conversions between pixels, scene and
    // object are tried together.
    for (double zoom : {0.25, 1.0, 4.0}) {
        for (double angle : {0.0, 30.0})
            QTest::addRow("zoom %g, %g degrees", zoom, angle) << zoom << angle;
    }
}

// The three gestures build on one another without a reset, so the counts, the undo steps and the
// object's geometry add up from one part to the next.
void TestControlItem::gestures()
{
    QFETCH(double, zoom);
    QFETCH(double, angle);
    Framed s(Enums::RectangleDrawing, zoom, angle);
    QUndoStack *stack = s.f.document.commandManager()->mainStack();
    // Setting up the object may already have filled the stack, so steps are counted from here.
    const int steps = stack->count();
    GestureSpies spies(s.item);
    const QTransform turn = QTransform().rotate(angle);

    // A click is no gesture.
    dragScene(&s.f.view, {s.centre()});
    QCOMPARE(spies.counts(), (QList<int>{0, 0, 0}));

    // Dragging the body moves the object: one report, one undo step.
    const QPointF oldPos = s.item->pos();
    const QSizeF step = s.pixels(40, 20);
    // The path has two moves, yet one report and one undo step are expected: a gesture counts when
    // it ends. The report's second argument is the position before the drag.
    dragScene(&s.f.view, {s.centre(), s.centre() + QPointF(step.width() / 2, 0),
                          s.centre() + QPointF(step.width(), step.height())});
    QCOMPARE(spies.counts(), (QList<int>{1, 0, 0}));
    QCOMPARE(spies.moved.at(0).at(1).toPointF(), oldPos);
    QVERIFY(samePoint(s.item->pos(), oldPos + QPointF(step.width(), step.height())));
    QVERIFY(s.framesOnItem());
    QCOMPARE(stack->count(), steps + 1);

    // Dragging the bottom-right dot resizes it about its top-left corner.
    const QRectF oldRect = s.item->rect();
    const QPointF topLeft = s.item->mapToScene(QPointF(0, 0));
    const QPointF dot = s.resizeFrame()->dot(6)->scenePos();
    const QSizeF grow = s.pixels(30, 20);
    // The growth is meant along the object's own sides, so it is turned into the scene: at zoom 1
    // and 30 degrees, (30, 20) becomes about (16.0, 32.3).
    dragScene(&s.f.view, {dot, dot + turn.map(QPointF(grow.width(), grow.height()))});
    QCOMPARE(spies.counts(), (QList<int>{1, 1, 0}));
    QCOMPARE(spies.resized.at(0).at(1).toRectF(), oldRect);
    const QSizeF grown = s.item->size() - oldRect.size();
    QVERIFY(qAbs(grown.width() - grow.width()) < 1e-6 && qAbs(grown.height() - grow.height()) < 1e-6);
    // The opposite corner must hold still in the scene, also when the object is turned and its
    // size changes.
    QVERIFY(samePoint(s.item->mapToScene(QPointF(0, 0)), topLeft));
    QVERIFY(s.framesOnItem());
    QCOMPARE(stack->count(), steps + 2);

    // Dragging outside a corner turns it about its centre.
    const QRectF rectBefore = s.item->rect();
    const QPointF centre = s.centre();
    const QPointF press = handleToScene(&s.f.view, s.rotateFrame()->handle(3), QPointF(22, 22));
    // Turning the press point about the centre keeps its distance, so the pointer travels along a
    // circle and the object should gain exactly 20 degrees.
    const QPointF end = centre + QTransform().rotate(20).map(press - centre);
    dragScene(&s.f.view, {press, centre + QTransform().rotate(10).map(press - centre), end});
    QCOMPARE(spies.counts(), (QList<int>{1, 1, 1}));
    // The report carries the old angle and the old rectangle, the state needed to go back.
    QCOMPARE(spies.rotated.at(0).at(1).toDouble(), angle);
    QCOMPARE(spies.rotated.at(0).at(2).toRectF(), rectBefore);
    QVERIFY(qAbs(s.item->rotation() - (angle + 20)) < 1e-6);
    QVERIFY(samePoint(s.centre(), centre, 1e-6));
    QVERIFY(s.framesOnItem());
    QCOMPARE(stack->count(), steps + 3);
    // The corner squares turned with it.
    QVERIFY(qAbs(s.rotateFrame()->handle(0)->rotation() - (angle + 20)) < 1e-6);
    // A dot measures 13 x 13 pixels at each zoom tried, which is 52 scene units at 0.25 but 3.25
    // at 4.
    QCOMPARE(viewSize(&s.f.view, s.resizeFrame()->dot(4), s.resizeFrame()->dot(4)->rect()).toSize(),
             QSize(13, 13));
}

void TestControlItem::proportionsOfAnImage()
{
    Framed s(Enums::ImageDrawing, 1, 0, QRectF(100, 100, 200, 100));
    // Shift and Ctrl both keep the rectangle's proportions from when it became current.
    for (Qt::KeyboardModifier key : {Qt::ShiftModifier, Qt::ControlModifier}) {
        // The size is put back for the second key; otherwise the drag would start from 300 x 150
        // and end at 400 x 200.
        s.item->setRect(QRectF(100, 100, 200, 100));
        const QPointF dot = s.resizeFrame()->dot(6)->scenePos();
        dragScene(&s.f.view, {dot, dot + QPointF(100, 0)}, key);
        // The proportions are 2 to 1, so widening 200 to 300 raises the height from 100 to 150
        // although the pointer moved sideways.
        QCOMPARE(s.item->size(), QSizeF(300, 150));
    }

    // A new picture brings its own proportions.
    s.item->setValue(QLatin1String("Image"), picture(QSize(50, 50)));
    const QPointF dot = s.resizeFrame()->dot(6)->scenePos();
    dragScene(&s.f.view, {dot, dot + QPointF(30, 0)}, Qt::ShiftModifier);
    QCOMPARE(s.item->size(), QSizeF(330, 330));

    // Other objects: Ctrl makes a square.
    Framed shape(Enums::RectangleDrawing, 1, 0, QRectF(100, 100, 200, 100));
    const QPointF corner = shape.resizeFrame()->dot(6)->scenePos();
    dragScene(&shape.f.view, {corner, corner + QPointF(100, 0)}, Qt::ControlModifier);
    // The rectangle would be 300 x 100 after the drag; the square takes the longer side.
    QCOMPARE(shape.item->size(), QSizeF(300, 300));
}

void TestControlItem::cropButtonStaysInsideTheView_data()
{
    QTest::addColumn<QPointF>("objectAt");
    QTest::addColumn<QPointF>("viewCentre");
    QTest::addColumn<QString>("clamp");
    // This object's corner lies 100 units left of and above the view's centre, which leaves room
    // for the button; in the other rows the wanted place falls outside the view.
    QTest::newRow("free") << QPointF(800, 600) << QPointF(900, 700) << QString();
    QTest::newRow("near the top-left") << QPointF(0, 0) << QPointF(0, 0) << QStringLiteral("top-left");
    QTest::newRow("past the bottom-right") << QPointF(1950, 1450) << QPointF(1000, 700)
                                           << QStringLiteral("bottom-right");
}

void TestControlItem::cropButtonStaysInsideTheView()
{
    QFETCH(QPointF, objectAt);
    QFETCH(QPointF, viewCentre);
    QFETCH(QString, clamp);
    Framed s(Enums::ImageDrawing, 1, 0, QRectF(objectAt, QSizeF(300, 200)));
    s.f.view.centerOn(viewCentre);
    CButton *button = s.control->cropButton();
    QVERIFY(button->isVisible());
    QCOMPARE(button->parentWidget(), s.f.view.viewport());

    const QPoint corner = s.f.view.mapFromScene(s.item->sceneBoundingRect().topLeft());
    // The button's last pixel column falls on the corner and its bottom edge is 19 pixels above
    // it. A button of 40 x 30 at corner (500, 400) goes to (461, 351).
    const QPoint wanted = corner - QPoint(button->width() - 1, button->height() + 19);
    const int right = s.f.view.width() - button->width() - 8;
    const int bottom = s.f.view.height() - button->height() - 8;
    if (clamp.isEmpty()) {
        QVERIFY(qAbs(button->x() - wanted.x()) <= 1 && qAbs(button->y() - wanted.y()) <= 1);
    } else if (clamp == QLatin1String("top-left")) {
        QCOMPARE(button->pos(), QPoint(8, 8));
    } else {
        QCOMPARE(button->pos(), QPoint(right, bottom));
    }

    // It goes with the frame.
    s.f.scene()->setTool(Enums::Tool::Crop);
    QVERIFY(!button->isVisible());
}

void TestControlItem::toolWithoutPermissions()
{
    Framed s;
    s.f.scene()->setTool(Enums::Tool::Text);
    // The object is made current again under the new tool. Its outline still shows, but without
    // dots, handles or a turning cursor.
    s.f.scene()->setCurrentItem(s.item);
    QVERIFY(s.control->isVisible());
    QVERIFY(!s.resizeFrame()->dotsVisible());
    QVERIFY(!s.rotateFrame()->handlesVisible());
    QVERIFY(!s.rotateFrame()->handle(0)->hasCursor());

    GestureSpies spies(s.item);
    const QPointF pos = s.item->pos();
    // In gestures(), at zoom 1, a drag of the same length moves the object; here it must neither
    // move it nor report anything.
    dragScene(&s.f.view, {s.centre(), s.centre() + QPointF(40, 20)});
    QCOMPARE(s.item->pos(), pos);
    QCOMPARE(spies.counts(), (QList<int>{0, 0, 0}));
}

void TestControlItem::textBeingEditedHasNoHandles()
{
    DocumentFixture f;
    GraphicsTextItem *text = f.document.createTextItem(QPointF(100, 100));
    auto *control = qobject_cast<ControlItem *>(f.scene()->control(AbstractControl::ControlItemId));
    QCOMPARE(control->target(), text);

    text->beginEditing();
    QVERIFY(!control->resizeFrame()->dotsVisible());
    QVERIFY(!control->rotateFrame()->handlesVisible());
    // An empty shape gives the frame no area to be hit, so it cannot take the mouse from the text.
    QVERIFY(control->resizeFrame()->shape().isEmpty());

    text->setText(QStringLiteral("Kept"));
    text->setEditing(false);
    QCOMPARE(control->target(), text);
    QVERIFY(control->resizeFrame()->dotsVisible());
    QVERIFY(control->rotateFrame()->handlesVisible());
}

void TestControlItem::doubleClickEditsAText()
{
    DocumentFixture f;
    GraphicsTextItem *text = f.document.createTextItem(QPointF(100, 100));
    text->beginEditing();
    text->setText(QStringLiteral("Some words"));
    text->setEditing(false);
    QVERIFY(!text->isEditing());

    const QPointF inside = text->mapToScene(QRectF(QPointF(0, 0), text->size()).center());
    sendSceneMouse(&f.view, QEvent::GraphicsSceneMousePress, inside);
    sendSceneMouse(&f.view, QEvent::GraphicsSceneMouseRelease, inside);
    // Qt delivers a double click as press, release, double click, release; the double click event
    // takes the place of the second press, so the sequence is sent in that form.
    sendSceneMouse(&f.view, QEvent::GraphicsSceneMouseDoubleClick, inside);
    sendSceneMouse(&f.view, QEvent::GraphicsSceneMouseRelease, inside);
    QVERIFY(text->isEditing());

    // On other objects a double click does nothing.
    Framed s;
    GestureSpies spies(s.item);
    sendSceneMouse(&s.f.view, QEvent::GraphicsSceneMousePress, s.centre());
    sendSceneMouse(&s.f.view, QEvent::GraphicsSceneMouseRelease, s.centre());
    sendSceneMouse(&s.f.view, QEvent::GraphicsSceneMouseDoubleClick, s.centre());
    sendSceneMouse(&s.f.view, QEvent::GraphicsSceneMouseRelease, s.centre());
    QCOMPARE(spies.counts(), (QList<int>{0, 0, 0}));
}

void TestControlItem::targetGone()
{
    Framed s(Enums::ImageDrawing);
    QPointer<GraphicsItem> item = s.item;
    // Once taken out of the document, the item is deleted here by hand, and the control has to
    // notice that its target is gone.
    s.f.document.removeItem(item);
    delete item.data();
    QVERIFY(!s.control->target());
    QVERIFY(s.control->controlShape().isEmpty());
    // These calls would normally use the target, so they must cope with having none. No checks
    // follow them or the rendering below: the test passes if none of them crashes.
    s.control->syncToTarget();
    s.control->positionCropButton();
    s.control->rotationChanged(10);
    s.control->resizeChanged(QRectF(0, 0, 10, 10));
    s.control->frameReleased();
    QImage image(200, 200, QImage::Format_ARGB32);
    QPainter painter(&image);
    s.f.scene()->render(&painter);
}

void TestControlItem::screenshotOfARotatedImage()
{
    Framed s(Enums::ImageDrawing, 1, -15, QRectF(300, 250, 360, 240));
    QImage photo(2000, 1500, QImage::Format_ARGB32);
    photo.fill(QColor(225, 228, 220));
    s.f.document.rootObject()->setValue(QLatin1String("Image"), photo);
    s.f.view.centerOn(s.item);
    QImage shot;
    QTRY_VERIFY((shot = s.f.view.grab().toImage(), !shot.isNull()));
    QVERIFY(shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("control-item-rotated.png"))));

    // The frame's outline runs through the corner dots in the theme's accent colour.
    const QColor accent = CStyle::current()->color(1000);
    // A quarter of the way along the top edge is well clear of the corner dots, and y -1 lies just
    // outside the object, where the outline runs.
    const QPointF midTop = s.item->mapToScene(QPointF(s.item->size().width() / 4, -1));
    const QPoint onOutline = s.f.view.mapFromScene(midTop);
    bool found = false;
    // Rounding and smoothing of a slanted line can shift or blend its pixels, so five rows around
    // the point are searched, and one pixel within 40 of the accent in each channel is enough.
    for (int dy = -2; dy <= 2 && !found; ++dy) {
        const QColor pixel = shot.pixelColor(onOutline + QPoint(0, dy));
        found = qAbs(pixel.red() - accent.red()) < 40 && qAbs(pixel.green() - accent.green()) < 40
             && qAbs(pixel.blue() - accent.blue()) < 40;
    }
    QVERIFY(found);
}

EDITOR_THEMED_TEST_MAIN(TestControlItem)
#include "tst_controlitem.moc"
