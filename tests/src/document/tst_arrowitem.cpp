/*
 * Checks the geometry and painting of arrow items. One document with a 2000 x 1000 scene is built
 * before the first test and shared by all, because the arrows derive their unit from it. Each test
 * makes an arrow on a property object, gives it its end points with dragTo() and then checks
 * rectangles, rotation or pixels painted by paintItem(). Changing the property object afterwards
 * must show in the arrow without another drag.
 */
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "document/items/graphicsarrowitem.h"

#include "itempainting.h"

#include <QScopedPointer>
#include <QtTest>

namespace {

// Blue fill and red outline let pixel checks tell the two apart. An invalid arrowSize leaves the
// property unset, which is how the default size is tested.
GraphicsObject *arrowObject(QVariant arrowSize = QVariant::fromValue(Enums::Medium), int outline = 0)
{
    auto *object = new GraphicsObject(GraphicsObject::Item, QStringLiteral("Arrow 1"));
    object->setValue(QLatin1String("FillColor"), QColor(Qt::blue));
    object->setValue(QLatin1String("OutlineColor"), QColor(Qt::red));
    object->setValue(QLatin1String("OutlineSize"), outline);
    if (arrowSize.isValid())
        object->setValue(QLatin1String("ArrowSize"), arrowSize);
    return object;
}

// Counts every pixel that is not fully transparent, soft edges included, and gives the highest
// alpha found. That maximum reveals shapes painted over each other: alpha 128 twice makes about
// 192.
int paintedPixels(const QImage &image, int *maxAlpha)
{
    int count = 0;
    *maxAlpha = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = alphaAt(image, x, y);
            count += alpha > 0;
            *maxAlpha = std::max(*maxAlpha, alpha);
        }
    }
    return count;
}

} // namespace

class TestArrowItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sizesFollowTheScene();
    void rotation_data();
    void rotation();
    void shortDragKeepsTheHead();
    void unreadableSizeIsSmall();
    void equalColoursMakeOneShape();
    void cloneKeepsTheEndPoints();

private:
    // The arrows take their unit from the scene of the canvas view.
    QScopedPointer<Document> m_document;
};

void TestArrowItem::initTestCase()
{
    m_document.reset(new Document);
    m_document->createScene(WorkplaceView::instance());
    QImage picture(2000, 1000, QImage::Format_RGB32);
    picture.fill(Qt::white);
    m_document->openImage(QStringLiteral("/pictures/wide.png"), picture, false);
    m_document->scene()->setSceneRect(QRectF(0, 0, 2000, 1000));
}

// The document goes first, as its scene was created for the view that is deleted after it.
void TestArrowItem::cleanupTestCase()
{
    m_document.reset();
    delete WorkplaceView::instance();
}

void TestArrowItem::sizesFollowTheScene()
{
    GraphicsObject *object = arrowObject(QVariant());
    GraphicsArrowItem arrow(object);
    // arrowObject() does not set this property, so it must have been written when the item was
    // made.
    QCOMPARE(object->value(QLatin1String("DrawingType")).toInt(), int(Enums::ArrowDrawing));
    QCOMPARE(arrow.unit(), 2.0);
    QCOMPARE(arrow.headFactor(), 1.0);
    // Start point of an arrow that has not been dragged yet.
    QCOMPARE(arrow.startPoint(), QPointF(-1, -1));

    object->setValue(QLatin1String("ArrowSize"), QVariant::fromValue(Enums::Medium));
    QCOMPARE(arrow.headFactor(), 2.0);
    arrow.dragTo(QPointF(100, 100), QPointF(400, 100), Qt::NoModifier);
    // The length comes from the drag, 400 - 100 = 300. The height is that of the head, 80, centred
    // on the line at y = 100, so the top is at 60.
    QCOMPARE(arrow.rect(), QRectF(100, 60, 300, 80));
    QCOMPARE(arrow.rotation(), 0.0);

    // The medium head is 80 high and 66 long: at 60 from the tip it nearly
    // fills the height, at 70 only the shaft is left.
    const QImage image = paintItem(&arrow, QSize(300, 80));
    // The tip is at x = 300, so column 240 is 60 away from it and column 230 is 70 away.
    QCOMPARE(alphaAt(image, 240, 5), 255);
    QCOMPARE(alphaAt(image, 240, 75), 255);
    QCOMPARE(alphaAt(image, 230, 10), 0);
    QCOMPARE(alphaAt(image, 230, 40), 255);
    QCOMPARE(alphaAt(image, 10, 40), 255);
    // Row 34 is 6 above the middle row 40 and already outside the shaft, which is thin near its
    // start.
    QCOMPARE(alphaAt(image, 10, 34), 0);
}

// Scene y grows downwards, so angles count clockwise and down is 90. Straight left is expected as
// -180, not 180.
void TestArrowItem::rotation_data()
{
    QTest::addColumn<QPointF>("direction");
    QTest::addColumn<double>("angle");
    QTest::newRow("right") << QPointF(100, 0) << 0.0;
    QTest::newRow("left") << QPointF(-100, 0) << -180.0;
    QTest::newRow("down") << QPointF(0, 100) << 90.0;
    QTest::newRow("up") << QPointF(0, -100) << -90.0;
    QTest::newRow("down right") << QPointF(100, 100) << 45.0;
    QTest::newRow("up left") << QPointF(-100, -100) << -135.0;
}

void TestArrowItem::rotation()
{
    QFETCH(QPointF, direction);
    QFETCH(double, angle);
    GraphicsArrowItem arrow(arrowObject());
    const QPointF start(500, 400);
    const QPointF end = start + direction * 2;
    // All directions are multiples of 45 degrees, and with Control held the end point has to come
    // back exactly. "Down right", for instance, goes from (500, 400) to (700, 600).
    arrow.dragTo(start, end, Qt::ControlModifier);
    QVERIFY(qAbs(arrow.rotation() - angle) < 1e-4);
    QCOMPARE(arrow.startPoint(), start);
    QCOMPARE(arrow.endPoint(), end);
    // The middle of the left side is the start, that of the right side the tip.
    const double h = arrow.rect().height();
    // The unrotated item is mapped into its parent, which checks position, rotation and origin
    // together. The small tolerance allows for rounding in the trigonometry.
    QVERIFY(QLineF(arrow.mapToParent(QPointF(0, h / 2)), start).length() < 1e-3);
    QVERIFY(QLineF(arrow.mapToParent(QPointF(arrow.rect().width(), h / 2)), end).length() < 1e-3);
}

// An arrow dragged shorter than its head gets the length of the head instead: 30 becomes 84. If
// the head grows later, rect() stays as it was and only boundingRect() takes in the excess.
void TestArrowItem::shortDragKeepsTheHead()
{
    GraphicsObject *object = arrowObject(QVariant::fromValue(Enums::Medium), 8);
    GraphicsArrowItem arrow(object);
    QCOMPARE(arrow.strokeWidth(), 4.0);
    arrow.dragTo(QPointF(0, 100), QPointF(30, 100), Qt::NoModifier);
    // As long as the head (80) and its stroke (4).
    QCOMPARE(arrow.rect(), QRectF(0, 60, 84, 80));
    // Head and stroke make 84, and half a pixel on each side makes 85. Across the height of 80
    // that leaves (80 - 85) / 2 = -2.5 as the top.
    QCOMPARE(arrow.boundingRect(), QRectF(-0.5, -2.5, 85, 85));

    object->setValue(QLatin1String("ArrowSize"), QVariant::fromValue(Enums::Big));
    QCOMPARE(arrow.arrowType(), Enums::Big);
    QCOMPARE(arrow.headFactor(), 3.0);
    // The stroke grows with the head factor: outline 8 gives 4 at factor 2 and 6 at factor 3.
    QCOMPARE(arrow.strokeWidth(), 6.0);
    QCOMPARE(arrow.rect(), QRectF(0, 60, 84, 80));
    // The head (126) is now longer than the item: the missing length shows to
    // the left, the excess height above and below.
    QCOMPARE(arrow.boundingRect(), QRectF(-42.5, -23.5, 127, 127));
}

// Text that names no size and a number outside the sizes both fall back to Small with factor 1,
// the same factor as when the property is missing.
void TestArrowItem::unreadableSizeIsSmall()
{
    for (const QVariant &value : {QVariant(QStringLiteral("huge")), QVariant(7)}) {
        GraphicsArrowItem arrow(arrowObject(value));
        QCOMPARE(arrow.arrowType(), Enums::Small);
        QCOMPARE(arrow.headFactor(), 1.0);
    }
}

// With equal colours, fill and outline must be painted as one shape. Painted separately, the
// translucent colours would add up where they overlap and exceed alpha 128.
void TestArrowItem::equalColoursMakeOneShape()
{
    const QColor translucent(0, 0, 200, 128);
    GraphicsObject *object = arrowObject(QVariant::fromValue(Enums::Medium), 0);
    object->setValue(QLatin1String("FillColor"), translucent);
    object->setValue(QLatin1String("OutlineColor"), translucent);
    GraphicsArrowItem arrow(object);
    arrow.dragTo(QPointF(20, 60), QPointF(320, 60), Qt::NoModifier);
    int plainAlpha = 0;
    const int plain = paintedPixels(paintItem(&arrow, QSize(340, 140), QPointF(0, 0)), &plainAlpha);

    object->setValue(QLatin1String("OutlineSize"), 16);
    int outlinedAlpha = 0;
    const int outlined = paintedPixels(paintItem(&arrow, QSize(340, 140), QPointF(0, 0)), &outlinedAlpha);
    QVERIFY(outlined > plain);
    // One step of tolerance for rounding in the premultiplied picture.
    QVERIFY(qAbs(outlinedAlpha - 128) <= 1);

    // Other colours: the outline colour lies outside the filled arrow.
    object->setValue(QLatin1String("OutlineColor"), QColor(Qt::red));
    const QImage image = paintItem(&arrow, QSize(340, 140));
    const int middle = int(arrow.rect().height() / 2);
    // Column 3 at mid height lies in the outline at the arrow's start, and column 250 deep in the
    // fill. There, no red and an unchanged alpha of 128 show that the opaque outline does not run
    // underneath.
    QCOMPARE(image.pixelColor(3, middle), QColor(Qt::red));
    QCOMPARE(image.pixelColor(250, middle).red(), 0);
    QVERIFY(qAbs(alphaAt(image, 250, middle) - 128) <= 1);
}

void TestArrowItem::cloneKeepsTheEndPoints()
{
    GraphicsArrowItem arrow(arrowObject());
    // A slanted line, so that a lost rotation would show.
    arrow.dragTo(QPointF(10, 10), QPointF(210, 110), Qt::NoModifier);
    QScopedPointer<GraphicsItem> made(arrow.clone());
    auto *copy = qobject_cast<GraphicsArrowItem *>(made.data());
    QVERIFY(copy);
    QCOMPARE(copy->startPoint(), QPointF(10, 10));
    QCOMPARE(copy->endPoint(), QPointF(210, 110));
    QCOMPARE(copy->rect(), arrow.rect());
    QCOMPARE(copy->rotation(), arrow.rotation());
    QCOMPARE(copy->headFactor(), arrow.headFactor());
    // Although it has its end points, the copy still counts as being created.
    QCOMPARE(copy->state(), GraphicsItem::Creating);
}

QTEST_MAIN(TestArrowItem)
#include "tst_arrowitem.moc"
