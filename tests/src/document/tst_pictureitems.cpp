/*
 * Checks pictures and stickers as items on the canvas: the image prepared for the current size and
 * shape, the outline, the shadow and the copies. The helpers fill a GraphicsObject with values and
 * the item is built on it; tests then change values on the object or the size on the item and look
 * at pixels. These come from preparedImage or from painting the item into an image of its own. A
 * change on the object has to reach the item without a further call.
 */
#include "canvas/effects/shadowobject.h"
#include "document/graphicsobject.h"
#include "document/items/graphicsiconitem.h"
#include "document/items/graphicsimageitem.h"

#include "itempainting.h"

#include <QDirIterator>
#include <QScopedPointer>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The right part takes the width that is left, so an odd width leaves no gap: of 5 columns, 2 are
// red and 3 blue. The format has no alpha, so transparent pixels in a result come from the item's
// clip.
QImage halves(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    painter.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), Qt::blue);
    return image;
}

// Square corners and no shadow are set explicitly, so that a test sees the shape and the outline
// alone. The object is meant to be passed to an item.
GraphicsObject *imageObject(const QImage &image, Enums::ShapeType shape, int outline = 0)
{
    auto *object = new GraphicsObject(GraphicsObject::Item, QStringLiteral("Image 1"));
    object->setValue(QLatin1String("Image"), image);
    object->setValue(QLatin1String("ShapeType"), QVariant::fromValue(shape));
    object->setValue(QLatin1String("RoundedCorners"), 0);
    object->setValue(QLatin1String("OutlineSize"), outline);
    object->setValue(QLatin1String("OutlineColor"), QColor(Qt::yellow));
    object->setValue(QLatin1String("Shadow"), 0);
    return object;
}

GraphicsObject *stickerObject(const QString &path)
{
    auto *object = new GraphicsObject(GraphicsObject::Item, QStringLiteral("Sticker 1"));
    object->setValue(QLatin1String("SourcePath"), path);
    return object;
}

// Fields not set here keep the defaults of the record. A radius of 0 makes the shadow's extent
// follow from the offsets.
Shadow::Data shadowOn(int radius, double x, double y)
{
    Shadow::Data data;
    data.enabled = true;
    data.blurRadius = radius;
    data.xOffset = x;
    data.yOffset = y;
    return data;
}

} // namespace

class TestPictureItems : public QObject
{
    Q_OBJECT

private slots:
    void pictureSqueezedIntoEllipse();
    void outlineRing();
    void cutOutShowsTheWholePicture();
    void onlyResizesAndPropertiesRebuild();
    void shadowWidensTheBounds();
    void cloneIsAPicture();
    void stickerResources();
    void stickerFollowsItsSize();
    void stickerIsSharpWhenZoomed();
    void stickerShadowAndFailures();

private:
    // Removed from disk together with the test object; it holds the sticker file that one test
    // writes.
    QTemporaryDir m_dir;
};

void TestPictureItems::pictureSqueezedIntoEllipse()
{
    GraphicsObject *object = imageObject(halves(QSize(4000, 3000)), Enums::EllipseShape);
    GraphicsImageItem item(object);
    QCOMPARE(object->value(QLatin1String("DrawingType")).toInt(), int(Enums::ImageDrawing));
    // Until a rectangle is set, the item has the size of its picture in pixels and lies at the
    // origin.
    QCOMPARE(item.rect(), QRectF(0, 0, 4000, 3000));
    QCOMPARE(item.pen().style(), Qt::NoPen);
    QCOMPARE(item.boundingRect(), QRectF(0, 0, 4000, 3000));

    item.setRect(QRectF(0, 0, 800, 600));
    const QImage prepared = item.preparedImage();
    QCOMPARE(prepared.size(), QSize(800, 600));
    // Squeezed, not cut: both halves are there.
    QCOMPARE(prepared.pixelColor(200, 300), QColor(Qt::red));
    QCOMPARE(prepared.pixelColor(600, 300), QColor(Qt::blue));
    // The ellipse is inset by one pixel.
    QCOMPARE(alphaAt(prepared, 0, 300), 0);
    // Three pixels in is past both the inset and the smoothed edge, so full opacity can be
    // expected.
    QCOMPARE(alphaAt(prepared, 3, 300), 255);
    QCOMPARE(alphaAt(prepared, 400, 0), 0);
    QCOMPARE(alphaAt(prepared, 400, 3), 255);
    // Outside the ellipse: with the centre at 400, 300 and half axes of 399 and 299, the squares
    // of 340/399 and 240/299 add up to about 1.37, which is more than 1.
    QCOMPARE(alphaAt(prepared, 60, 60), 0);
    QVERIFY(item.outlinePath().isEmpty());
}

void TestPictureItems::outlineRing()
{
    QImage green(100, 100, QImage::Format_RGB32);
    green.fill(Qt::green);
    GraphicsObject *object = imageObject(green, Enums::RectangleShape, 10);
    GraphicsImageItem item(object);
    QImage image = paintItem(&item, QSize(100, 100));
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::yellow));
    QCOMPARE(image.pixelColor(4, 50), QColor(Qt::yellow));
    // The ring ends between columns 4 and 6, so about half of the outline size of 10 lies inside
    // the picture.
    QCOMPARE(image.pixelColor(6, 50), QColor(Qt::green));
    QCOMPARE(image.pixelColor(50, 95), QColor(Qt::yellow));

    // Set on the object while the item lives: both the outline path and the painting have to
    // follow.
    object->setValue(QLatin1String("OutlineSize"), 0);
    QVERIFY(item.outlinePath().isEmpty());
    image = paintItem(&item, QSize(100, 100));
    QCOMPARE(image.pixelColor(4, 50), QColor(Qt::green));
    // The clip stays inset by a pixel.
    QCOMPARE(alphaAt(image, 0, 50), 0);
}

void TestPictureItems::cutOutShowsTheWholePicture()
{
    QImage green(60, 40, QImage::Format_RGB32);
    green.fill(Qt::green);
    GraphicsImageItem item(imageObject(green, Enums::None, 10));
    QVERIFY(item.outlinePath().isEmpty());
    const QImage image = paintItem(&item, QSize(60, 40));
    // Without a shape nothing is clipped and the outline size of 10 has no effect. The corner
    // pixels are full green, where a clipped picture would be transparent at its edge.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::green));
    QCOMPARE(image.pixelColor(59, 39), QColor(Qt::green));
}

void TestPictureItems::onlyResizesAndPropertiesRebuild()
{
    GraphicsObject *object = imageObject(halves(QSize(400, 300)), Enums::EllipseShape);
    GraphicsImageItem item(object);
    // The cache key of a QImage stands for its data, not its look: the same key means that nothing
    // was rebuilt, and a rebuilt image gets a new key even if its pixels are equal.
    const auto key = [&item] { return item.preparedImage().cacheKey(); };
    qint64 last = key();

    // Moving by mouse, by the undo history or to a centre keeps the pixels.
    item.moveTo(QPointF(50, 70));
    // The qualified name calls the base function itself. The size stays the same, so the new
    // position must not cause a rebuild.
    item.GraphicsItem::setRect(QRectF(QPointF(90, 10), item.size()));
    item.moveTo(QPointF(300, 300), true);
    QCOMPARE(key(), last);

    // The undo history resizes through the base placement.
    item.GraphicsItem::setRect(QRectF(0, 0, 200, 150));
    QCOMPARE(item.preparedImage().size(), QSize(200, 150));
    QVERIFY(key() != last);
    last = key();

    // A control resizes with the item's signals blocked.
    item.blockSignals(true);
    item.setRect(QRectF(0, 0, 100, 80));
    item.blockSignals(false);
    // The new size is picked up although no signal of the item could go out, so the rebuild must
    // not depend on one.
    QCOMPARE(item.preparedImage().size(), QSize(100, 80));
    last = key();

    object->setValue(QLatin1String("ShapeType"), QVariant::fromValue(Enums::StarShape));
    QVERIFY(key() != last);
    last = key();
    // A star whose count is no number has three points.
    object->setValue(QLatin1String("Count"), QStringLiteral("some"));
    QVERIFY(key() != last);
    // Near the top, the point of the star covers the middle of the 100 pixel width and leaves the
    // side at 10 transparent.
    QCOMPARE(alphaAt(item.preparedImage(), 50, 12), 255);
    QCOMPARE(alphaAt(item.preparedImage(), 10, 12), 0);
}

void TestPictureItems::shadowWidensTheBounds()
{
    GraphicsObject *object = imageObject(halves(QSize(100, 80)), Enums::None);
    GraphicsImageItem item(object);
    // The int 0 of the default set is no shadow.
    QCOMPARE(item.shadow()->data(), Shadow::Data());
    QVERIFY(!item.shadow()->isEnabled());
    // The effect stays attached while the shadow is off, so a later value just has to switch it
    // on.
    QCOMPARE(item.graphicsEffect(), item.shadow());
    QCOMPARE(item.boundingRect(), QRectF(0, 0, 100, 80));

    object->setValue(QLatin1String("Shadow"), Shadow::toVariant(shadowOn(0, 10, 12)));
    QVERIFY(item.shadow()->isEnabled());
    // The shadow reaches 100 + 10 across and 80 + 12 down. The bounds may be larger than that, so
    // the test asks for containment and not for equality.
    QVERIFY(item.boundingRect().contains(QRectF(0, 0, 110, 92)));
    // Clicking the shadow hits the picture.
    QVERIFY(item.contains(QPointF(105, 88)));

    // Hiding narrows both the bounds and the area that can be hit, while the value in the object
    // stays.
    item.setShadowVisible(false);
    QCOMPARE(item.boundingRect(), QRectF(0, 0, 100, 80));
    QVERIFY(!item.contains(QPointF(105, 88)));
    // Shown again first; otherwise the narrow bounds below could come from the hiding and not from
    // the unreadable value.
    item.setShadowVisible(true);

    object->setValue(QLatin1String("Shadow"), QStringLiteral("nonsense"));
    QCOMPARE(item.shadow()->data(), Shadow::Data());
    QCOMPARE(item.boundingRect(), QRectF(0, 0, 100, 80));
}

void TestPictureItems::cloneIsAPicture()
{
    GraphicsImageItem item(imageObject(halves(QSize(100, 80)), Enums::EllipseShape));
    item.setRect(QRectF(30, 40, 50, 40));
    item.setRotation(12);
    // The copy has neither scene nor parent, so the pointer here owns and deletes it.
    QScopedPointer<GraphicsItem> copy(item.clone());
    auto *picture = qobject_cast<GraphicsImageItem *>(copy.data());
    QVERIFY(picture);
    QCOMPARE(picture->rect(), QRectF(30, 40, 50, 40));
    QCOMPARE(picture->rotation(), 12.0);
    QCOMPARE(picture->preparedImage().size(), QSize(50, 40));
    // The copy keeps the full 100 by 80 source and not just the image prepared at 50 by 40, so it
    // can grow again without loss.
    QCOMPARE(picture->image().size(), QSize(100, 80));
}

void TestPictureItems::stickerResources()
{
    QStringList paths;
    QDirIterator it(QStringLiteral(":/svg/stickers"), QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    // A fixed count catches a sticker left out of the resources, and keeps the loop below from
    // passing on an empty list.
    QCOMPARE(paths.size(), 57);
    for (const QString &path : qAsConst(paths)) {
        QVERIFY2(path.endsWith(QLatin1String(".svg")), qPrintable(path));
        QSvgRenderer renderer(path);
        QVERIFY2(renderer.isValid(), qPrintable(path));
        QVERIFY2(!renderer.defaultSize().isEmpty(), qPrintable(path));
    }
}

void TestPictureItems::stickerFollowsItsSize()
{
    GraphicsObject *object = stickerObject(QStringLiteral(":/svg/stickers/yes.svg"));
    GraphicsIconItem sticker(object);
    QCOMPARE(object->value(QLatin1String("DrawingType")).toInt(), int(Enums::StickerDrawing));
    QCOMPARE(sticker.sourcePath(), QStringLiteral(":/svg/stickers/yes.svg"));
    QCOMPARE(sticker.rect(), QRectF(0, 0, 122, 122));

    sticker.setRect(QRectF(0, 0, 60, 60));
    QImage image = paintItem(&sticker, QSize(130, 130));
    QCOMPARE(alphaAt(image, 30, 30), 255);
    // Column 90 is outside the sticker of 60 pixels; at 120 pixels, column 110 is covered. The
    // canvas stays the same, so the difference comes from the item's size.
    QCOMPARE(alphaAt(image, 90, 60), 0);
    sticker.setRect(QRectF(0, 0, 120, 120));
    image = paintItem(&sticker, QSize(130, 130));
    QCOMPARE(alphaAt(image, 110, 60), 255);

    object->setValue(QLatin1String("Opacity"), 50);
    // Half of 255 is 127.5, so the tolerance of 1 allows for rounding either way.
    QVERIFY(qAbs(alphaAt(paintItem(&sticker, QSize(130, 130)), 60, 60) - 128) <= 1);
}

void TestPictureItems::stickerIsSharpWhenZoomed()
{
    const QString path = m_dir.filePath(QStringLiteral("half.svg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">)"
               R"(<rect x="0" y="0" width="10" height="20" fill="#000000"/></svg>)");
    // Closing writes out the buffered text before the sticker opens the file by its path.
    file.close();
    GraphicsIconItem sticker(stickerObject(path));
    sticker.setRect(QRectF(0, 0, 20, 20));
    // At four times the size the edge (at 40) stays one pixel wide.
    const QImage image = paintItem(&sticker, QSize(80, 80), QPointF(), 4.0);
    // The edge at 10 of 20 lands on column 40. A sticker drawn at 20 pixels and then enlarged
    // would smear over several columns and fail at 38 or 41.
    QVERIFY(alphaAt(image, 38, 40) >= 250);
    QVERIFY(alphaAt(image, 41, 40) <= 5);
}

void TestPictureItems::stickerShadowAndFailures()
{
    // Made with a shadow, as from the panel's values or as a copy.
    GraphicsObject *object = stickerObject(QStringLiteral(":/svg/stickers/star.svg"));
    object->setValue(QLatin1String("Shadow"), Shadow::toVariant(shadowOn(8, 4, 4)));
    // The value was there before the item, so no change signal announces it: the constructor has
    // to read it.
    GraphicsIconItem sticker(object);
    QVERIFY(sticker.shadow()->isEnabled());
    QScopedPointer<GraphicsItem> copy(sticker.clone());
    QVERIFY(static_cast<GraphicsIconItem *>(copy.data())->shadow()->isEnabled());
    object->setValue(QLatin1String("Shadow"), 0);
    QVERIFY(!sticker.shadow()->isEnabled());

    GraphicsIconItem broken(stickerObject(QStringLiteral(":/svg/stickers/missing.svg")));
    // A file that cannot be loaded leaves the same starting size as a good sticker, so the item
    // still has an area.
    QCOMPARE(broken.rect(), QRectF(0, 0, 122, 122));
    const QImage image = paintItem(&broken, QSize(122, 122));
    // Every seventh pixel in both directions is enough to find a drawing of some size, with 18 by
    // 18 points checked.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            QCOMPARE(alphaAt(image, x, y), 0);

    // An item without an object is allowed, and its shadow is then null, so code that uses the
    // shadow has to check for that.
    GraphicsIconItem bare(nullptr);
    QVERIFY(!bare.shadow());
}

QTEST_MAIN(TestPictureItems)
#include "tst_pictureitems.moc"
