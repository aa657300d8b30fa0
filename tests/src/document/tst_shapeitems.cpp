/*
 * Paints rectangle, ellipse, polygon and star items into images and checks single pixels, paths
 * and clones. A test fills a GraphicsObject with colours and sizes, hands it to an item, sets the
 * item's rectangle and then looks at the result of paintItem. Values changed on the object
 * afterwards must reach the item, which the opacity, colour and count tests rely on. Shapes are
 * expected to stay inside their rectangle, and their paths are in local coordinates that start at
 * (0, 0).
 */
#include "document/graphicsobject.h"
#include "document/items/graphicsellipseitem.h"
#include "document/items/graphicspolygonitem.h"
#include "document/items/graphicsrectitem.h"
#include "document/items/graphicsstaritem.h"

#include "itempainting.h"

#include <QScopedPointer>
#include <QtTest>

namespace {

// Opacity is set to 100 so that the alpha values in the tests come from the colours alone.
GraphicsObject *shapeObject(const QColor &fill, const QColor &outline, int outlineSize)
{
    auto *object = new GraphicsObject(GraphicsObject::Item, QStringLiteral("Shape"));
    object->setValue(QLatin1String("FillColor"), fill);
    object->setValue(QLatin1String("OutlineColor"), outline);
    object->setValue(QLatin1String("OutlineSize"), outlineSize);
    object->setValue(QLatin1String("Opacity"), 100);
    return object;
}

// The caller owns the new item; the tests keep it in a QScopedPointer.
GraphicsItem *makeShape(int type, GraphicsObject *object)
{
    switch (type) {
    case Enums::RectangleDrawing:
        return new GraphicsRectItem(object);
    case Enums::EllipseDrawing:
        return new GraphicsEllipseItem(object);
    case Enums::PolygonDrawing:
        return new GraphicsPolygonItem(object);
    // Any type not listed above gives a star, so a new drawing type needs its own case here.
    default:
        return new GraphicsStarItem(object);
    }
}

} // namespace

class TestShapeItems : public QObject
{
    Q_OBJECT

private slots:
    void roundedCorners_data();
    void roundedCorners();
    void outlineIsAnInnerBand();
    void equalColoursGiveNoOutline();
    void opacityAndUnreadableColours();
    void triangleFillsItsRect();
    void tinyOrBackwardsShapesPaintNothing_data();
    void tinyOrBackwardsShapesPaintNothing();
    void countFollowsTheObject_data();
    void countFollowsTheObject();
    void cloneKeepsClassAndGeometry_data();
    void cloneKeepsClassAndGeometry();
};

void TestShapeItems::roundedCorners_data()
{
    QTest::addColumn<int>("rounded");
    QTest::addColumn<QPoint>("filled");
    QTest::addColumn<QPoint>("empty");
    // 200 x 100: radius = rounded × 100 / 200.
    QTest::newRow("square") << 0 << QPoint(1, 1) << QPoint(-1, -1);
    // The corner arc is centred on (25, 25). Point (2, 2) is about 32.5 away and stays empty,
    // while (10, 15) is about 18 away and is filled. With radius 50 the same (10, 15) is about 53
    // from (50, 50) and becomes empty.
    QTest::newRow("radius 25") << 50 << QPoint(10, 15) << QPoint(2, 2);
    // A stadium: the left end is a half circle about (50, 50).
    QTest::newRow("radius 50") << 100 << QPoint(2, 50) << QPoint(10, 15);
}

void TestShapeItems::roundedCorners()
{
    QFETCH(int, rounded);
    QFETCH(QPoint, filled);
    QFETCH(QPoint, empty);
    GraphicsObject *object = shapeObject(Qt::red, Qt::red, 0);
    object->setValue(QLatin1String("RoundedCorners"), rounded);
    GraphicsRectItem item(object);
    item.setRect(QRectF(0, 0, 200, 100));
    const QImage image = paintItem(&item, QSize(200, 100));
    QCOMPARE(object->value(QLatin1String("DrawingType")).toInt(), int(Enums::RectangleDrawing));
    QCOMPARE(alphaAt(image, filled.x(), filled.y()), 255);
    // A negative x marks a row without an empty point: a square corner leaves no pixel of the
    // rectangle unpainted.
    if (empty.x() >= 0)
        QCOMPARE(alphaAt(image, empty.x(), empty.y()), 0);
    // Rounding cuts the corners but must not shrink the extent of the path.
    QCOMPARE(item.path().boundingRect(), QRectF(0, 0, 200, 100));
}

void TestShapeItems::outlineIsAnInnerBand()
{
    for (int type : {int(Enums::RectangleDrawing), int(Enums::EllipseDrawing)}) {
        QScopedPointer<GraphicsItem> item(makeShape(type, shapeObject(Qt::blue, Qt::red, 10)));
        item->setRect(QRectF(0, 0, 100, 100));
        // Painted 10 pixels in, so that an outline outside the shape would show.
        const QImage image = paintItem(item.data(), QSize(120, 120), QPointF(10, 10));
        // The shape's left edge is at 10. Pixels 12 and 14 are red and 16 is blue already, so an
        // outline of size 10 shows as a band about 5 pixels wide, half its size.
        QCOMPARE(image.pixelColor(12, 60), QColor(Qt::red));
        QCOMPARE(image.pixelColor(14, 60), QColor(Qt::red));
        QCOMPARE(image.pixelColor(16, 60), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(60, 60), QColor(Qt::blue));
        // The shape covers 10 to 110 both ways, so x = 8 and y = 111 lie just outside it.
        QCOMPARE(alphaAt(image, 8, 60), 0);
        QCOMPARE(alphaAt(image, 60, 111), 0);
    }
}

void TestShapeItems::equalColoursGiveNoOutline()
{
    // Drawn twice, a translucent band would be darker than the inside.
    const QColor translucent(0, 160, 0, 128);
    GraphicsEllipseItem item(shapeObject(translucent, translucent, 20));
    item.setRect(QRectF(0, 0, 100, 100));
    const QImage image = paintItem(&item, QSize(100, 100));
    // Pixel 4 lies where the band would be and pixel 50 in the middle. Painting alpha 128 twice
    // would give about 192 at the edge.
    QCOMPARE(alphaAt(image, 4, 50), alphaAt(image, 50, 50));
    QVERIFY(qAbs(alphaAt(image, 50, 50) - 128) <= 1);
}

void TestShapeItems::opacityAndUnreadableColours()
{
    GraphicsObject *object = shapeObject(Qt::red, QColor(Qt::red), 10);
    GraphicsRectItem item(object);
    item.setRect(QRectF(0, 0, 50, 50));
    // Set after the item was made, so the item has to follow its object. 50 becomes 0.5, and half
    // of 255 is 127.5, hence the tolerance of 1 below.
    object->setValue(QLatin1String("Opacity"), 50);
    QCOMPARE(item.opacity(), 0.5);
    QVERIFY(qAbs(alphaAt(paintItem(&item, QSize(50, 50)), 25, 25) - 128) <= 1);

    // No colour is no paint.
    object->setValue(QLatin1String("FillColor"), QStringLiteral("no colour"));
    // Text that names no colour and an empty variant are two different ways to have no colour.
    // Painting with an invalid QColor would give black, so the item has to skip both fill and
    // outline.
    object->setValue(QLatin1String("OutlineColor"), QVariant());
    QVERIFY(!item.fillColor().isValid());
    const QImage image = paintItem(&item, QSize(50, 50));
    QCOMPARE(alphaAt(image, 25, 25), 0);
    QCOMPARE(alphaAt(image, 1, 25), 0);
}

void TestShapeItems::triangleFillsItsRect()
{
    GraphicsObject *object = shapeObject(Qt::black, Qt::black, 0);
    GraphicsPolygonItem item(object);
    // No Count was set on the object, so this is the item's own default.
    QCOMPARE(item.count(), 3);
    // The offset (30, 40) places the item only; the path below must not contain it.
    item.setRect(QRectF(30, 40, 100, 100));
    const QImage image = paintItem(&item, QSize(100, 100));
    QCOMPARE(QPointF(item.path().elementAt(0)), QPointF(50, 0));
    // A regular triangle in a circle would leave a gap at the bottom; this one is stretched to the
    // full height and width.
    QCOMPARE(item.path().boundingRect(), QRectF(0, 0, 100, 100));
    QCOMPARE(alphaAt(image, 50, 3), 255);
    QCOMPARE(alphaAt(image, 5, 5), 0);
    // At y = 98 the left side is at x = 1, so pixel 2 is inside; 97 is its counterpart on the
    // right.
    QCOMPARE(alphaAt(image, 2, 98), 255);
    QCOMPARE(alphaAt(image, 97, 98), 255);
}

void TestShapeItems::tinyOrBackwardsShapesPaintNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QSizeF>("size");
    // One side is tiny and the other is 80, so one short side must be enough to suppress painting.
    QTest::newRow("polygon 1 wide") << int(Enums::PolygonDrawing) << QSizeF(1, 80);
    QTest::newRow("star 1.5 high") << int(Enums::StarDrawing) << QSizeF(80, 1.5);
}

void TestShapeItems::tinyOrBackwardsShapesPaintNothing()
{
    QFETCH(int, type);
    QFETCH(QSizeF, size);
    // The outline has its own colour and size, so an outline painted without a fill would be
    // caught too.
    QScopedPointer<GraphicsItem> item(makeShape(type, shapeObject(Qt::black, Qt::red, 4)));
    item->setRect(QRectF(QPointF(0, 0), size));
    const QImage image = paintItem(item.data(), QSize(100, 100));
    // Looks at the whole image, since a stray line could lie anywhere.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(alphaAt(image, x, y), 0);
}

void TestShapeItems::countFollowsTheObject_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("count");
    QTest::addColumn<int>("expected");
    // The number of corners or points is held between 3 and 25: 0, -4 and unreadable text give 3,
    // and 1000000 gives 25.
    for (int type : {int(Enums::PolygonDrawing), int(Enums::StarDrawing)}) {
        const QByteArray kind = type == Enums::PolygonDrawing ? "polygon " : "star ";
        QTest::newRow(kind + "5") << type << QVariant(5) << 5;
        QTest::newRow(kind + "0") << type << QVariant(0) << 3;
        QTest::newRow(kind + "-4") << type << QVariant(-4) << 3;
        QTest::newRow(kind + "huge") << type << QVariant(1000000) << 25;
        QTest::newRow(kind + "text") << type << QVariant(QStringLiteral("many")) << 3;
    }
}

void TestShapeItems::countFollowsTheObject()
{
    QFETCH(int, type);
    QFETCH(QVariant, count);
    QFETCH(int, expected);
    // Read at construction, as from a stored panel setting, and when changed.
    GraphicsObject *object = shapeObject(Qt::black, Qt::black, 0);
    object->setValue(QLatin1String("Count"), count);
    QScopedPointer<GraphicsItem> made(makeShape(type, object));
    // The cast holds for stars only as long as the star item derives from the polygon item.
    auto *item = static_cast<GraphicsPolygonItem *>(made.data());
    QCOMPARE(item->count(), expected);
    // A different count in between makes the next setValue a real change instead of a repeat of
    // the same value.
    object->setValue(QLatin1String("Count"), 4);
    QCOMPARE(item->count(), 4);
    object->setValue(QLatin1String("Count"), count);
    QCOMPARE(item->count(), expected);

    // The same item repaints with the new count.
    item->setRect(QRectF(0, 0, 100, 100));
    paintItem(item, QSize(100, 100));
    // A star has an outer and an inner corner for each point. The closing line adds one element,
    // so a star of 5 has 10 corners and 11 elements.
    const int corners = type == Enums::StarDrawing ? 2 * expected : expected;
    QCOMPARE(item->path().elementCount(), corners + 1);
}

void TestShapeItems::cloneKeepsClassAndGeometry_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("rectangle") << int(Enums::RectangleDrawing);
    QTest::newRow("ellipse") << int(Enums::EllipseDrawing);
    QTest::newRow("polygon") << int(Enums::PolygonDrawing);
    QTest::newRow("star") << int(Enums::StarDrawing);
}

void TestShapeItems::cloneKeepsClassAndGeometry()
{
    QFETCH(int, type);
    GraphicsObject *object = shapeObject(Qt::green, Qt::red, 6);
    // Set for each type but checked only for items that cast to a polygon; 7 differs from the
    // default 3, so a lost count would show.
    object->setValue(QLatin1String("Count"), 7);
    QScopedPointer<GraphicsItem> item(makeShape(type, object));
    item->setRect(QRectF(20, 30, 80, 60));
    item->setRotation(33);
    item->setTransform(QTransform::fromScale(-1, 1));
    item->setState(GraphicsItem::Created);

    QScopedPointer<GraphicsItem> copy(item->clone());
    // Each class has one meta object, so equal pointers mean exactly the same class and not just a
    // common base.
    QCOMPARE(copy->metaObject(), item->metaObject());
    // The copy needs an object of its own, or editing one item would change the other.
    QVERIFY(copy->object() != object);
    QCOMPARE(copy->drawingType(), Enums::DrawingType(type));
    QCOMPARE(copy->object()->fillColor(), QColor(Qt::green));
    QCOMPARE(copy->rect(), QRectF(20, 30, 80, 60));
    QCOMPARE(copy->rotation(), 33.0);
    QCOMPARE(copy->transform(), QTransform::fromScale(-1, 1));
    // The state is not carried over: the source is Created, while the copy starts again as
    // Creating.
    QCOMPARE(copy->state(), GraphicsItem::Creating);
    QCOMPARE(static_cast<GraphicsPainterPathItem *>(copy.data())->outlineSize(), 6.0);
    if (auto *polygon = qobject_cast<GraphicsPolygonItem *>(copy.data()))
        QCOMPARE(polygon->count(), 7);
}

QTEST_MAIN(TestShapeItems)
#include "tst_shapeitems.moc"
