/*
 * Checks the shadow effect by rendering a small scene into an image and reading single pixels.
 * Square builds the scene with one item and its effect; a drawing test passes the values from
 * shadow() to setData(), renders once, then probes points in the square, in the shadow and beyond
 * both. Positions of the square scale with the zoom while the shadow's offset does not, so
 * expected points mix scaled and unscaled distances.
 */
#include "canvas/effects/shadowobject.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QtTest>

namespace {

Shadow::Data shadow(int radius, double opacity, double x, double y)
{
    Shadow::Data data;
    data.enabled = true;
    data.blurRadius = radius;
    data.opacity = opacity;
    data.xOffset = x;
    data.yOffset = y;
    return data;
}

// A white 40 x 40 square at (20, 20) of a 100 x 100 scene.
struct Square
{
    // The scene owns the item, and ShadowObject attaches itself to the item it is given, so
    // nothing here is deleted by hand.
    Square()
    {
        scene.setSceneRect(0, 0, 100, 100);
        item = scene.addRect(0, 0, 40, 40, Qt::NoPen, Qt::white);
        item->setPos(20, 20);
        effect = new ShadowObject(item);
    }

    QImage render(double zoom)
    {
        QImage image(QSize(100, 100) * zoom, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels. Cleared to transparent, an alpha of 0 afterwards
        // means that nothing was painted there.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        scene.render(&painter, QRectF(image.rect()), scene.sceneRect());
        return image;
    }

    QGraphicsScene scene;
    QGraphicsRectItem *item = nullptr;
    ShadowObject *effect = nullptr;
};

} // namespace

class TestShadowObject : public QObject
{
    Q_OBJECT

private slots:
    void startsSwitchedOff();
    void offsetInDevicePixels_data();
    void offsetInDevicePixels();
    void noBlurNoOffsetShowsNoShadow();
    void opacity_data();
    void opacity();
    void blurSoftensTheEdge();
};

void TestShadowObject::startsSwitchedOff()
{
    Square s;
    QCOMPARE(s.item->graphicsEffect(), s.effect);
    QCOMPARE(s.effect->target(), static_cast<QGraphicsItem *>(s.item));
    QCOMPARE(s.effect->data(), Shadow::Data());
    QVERIFY(!s.effect->isEnabled());
    // The square ends at 60, so (64, 64) would lie inside a shadow moved by 8. It must stay clear
    // while the effect is off.
    QCOMPARE(qAlpha(s.render(1).pixel(64, 64)), 0);
}

void TestShadowObject::offsetInDevicePixels_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("zoom 1") << 1.0;
    QTest::newRow("zoom 2") << 2.0;
}

void TestShadowObject::offsetInDevicePixels()
{
    QFETCH(double, zoom);
    Square s;
    s.effect->setData(shadow(0, 1.0, 8, 8));
    QVERIFY(s.effect->isEnabled());
    QCOMPARE(s.effect->offset(), QPointF(8, 8));
    QCOMPARE(s.effect->color(), QColor(Qt::black));
    const QImage image = s.render(zoom);
    const int right = int(60 * zoom); // the square's right and bottom edge on the device
    QCOMPARE(image.pixelColor(int(40 * zoom), int(40 * zoom)), QColor(Qt::white));
    // Eight device pixels of shadow right and below, whatever the zoom.
    QCOMPARE(image.pixelColor(right + 4, right + 4), QColor(Qt::black));
    // At zoom 2 the square's top is at 40 and the shadow starts at 48, so row 50 is black and row
    // 46 in the next check is still clear.
    QCOMPARE(image.pixelColor(right + 4, int(20 * zoom) + 10), QColor(Qt::black));
    QCOMPARE(qAlpha(image.pixel(right + 4, int(20 * zoom) + 6)), 0);
    QCOMPARE(qAlpha(image.pixel(right + 10, right + 10)), 0);
    QCOMPARE(qAlpha(image.pixel(int(20 * zoom) + 4, int(20 * zoom) + 2)), 255);
    // A shadow moved right and down leaves nothing on the left side of the square.
    QCOMPARE(qAlpha(image.pixel(int(20 * zoom) - 2, int(40 * zoom))), 0);
}

void TestShadowObject::noBlurNoOffsetShowsNoShadow()
{
    Square s;
    s.effect->setData(shadow(0, 1.0, 0, 0));
    QVERIFY(s.effect->isEnabled());
    const QImage image = s.render(1);
    QCOMPARE(image.pixelColor(40, 40), QColor(Qt::white));
    QCOMPARE(qAlpha(image.pixel(61, 61)), 0);
    QCOMPARE(qAlpha(image.pixel(61, 40)), 0);
}

void TestShadowObject::opacity_data()
{
    QTest::addColumn<double>("opacity");
    QTest::addColumn<int>("alpha");
    QTest::newRow("opaque") << 1.0 << 255;
    // Half of 255 is 127.5, which may round either way; opacity() therefore allows a difference of
    // 1.
    QTest::newRow("half") << 0.5 << 128;
    QTest::newRow("hidden") << 0.0 << 0;
}

void TestShadowObject::opacity()
{
    QFETCH(double, opacity);
    QFETCH(int, alpha);
    Square s;
    s.effect->setData(shadow(0, opacity, 8, 8));
    QVERIFY(s.effect->isEnabled());
    const QImage image = s.render(1);
    QVERIFY(qAbs(qAlpha(image.pixel(64, 64)) - alpha) <= 1);
    QCOMPARE(qRed(image.pixel(64, 64)), 0);
    QCOMPARE(image.pixelColor(40, 40), QColor(Qt::white));
}

void TestShadowObject::blurSoftensTheEdge()
{
    Square s;
    s.effect->setData(shadow(8, 1.0, 8, 8));
    const QImage image = s.render(1);
    // The far edge of the shadow fades out instead of ending sharp.
    const int edge = qAlpha(image.pixel(68, 40));
    // The shadow covers 28 to 68 both ways, so x 68 is its nominal edge. Row 40 is 12 from the
    // shadow's top, beyond the radius of 8, so only the right edge fades here.
    QVERIFY2(edge > 10 && edge < 245, qPrintable(QString::number(edge)));
    QVERIFY(qAlpha(image.pixel(63, 40)) > edge);
}

QTEST_MAIN(TestShadowObject)
#include "tst_shadowobject.moc"
