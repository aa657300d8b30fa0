#include "tools/scaledimagecache.h"
#include "tools/util.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

QImage gradient(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), (x ^ y) & 255));
    return image;
}

QImage paint(double scale, const std::function<void(QPainter *)> &draw)
{
    QImage canvas(300, 200, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.scale(scale, scale);
    draw(&painter);
    return canvas;
}

} // namespace

class TestScaledImageCache : public QObject
{
    Q_OBJECT
private slots:
    void samePixelsAsDrawImage_data();
    void samePixelsAsDrawImage();
    void keepsTheCopyWhileNothingChanges();
    void takesACopyAnotherCacheMade();
};

void TestScaledImageCache::samePixelsAsDrawImage_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("half") << 0.5;
    QTest::newRow("a fifth") << 0.2;
    QTest::newRow("enlarged") << 2.0;
}

void TestScaledImageCache::samePixelsAsDrawImage()
{
    QFETCH(double, scale);
    const QImage picture = gradient(QSize(640, 400));
    const QRectF target(0, 0, 600, 400);
    Util::ScaledImageCache cache;
    const QImage cached = paint(scale, [&](QPainter *p) { cache.draw(p, target, picture); });
    const QImage direct = paint(scale, [&](QPainter *p) { Util::drawImage(p, target, picture); });
    QCOMPARE(cached, direct);
}

void TestScaledImageCache::keepsTheCopyWhileNothingChanges()
{
    QImage picture = gradient(QSize(640, 400));
    const QRectF target(0, 0, 640, 400);
    Util::ScaledImageCache cache;
    paint(0.25, [&](QPainter *p) { cache.draw(p, target, picture); });
    QCOMPARE(cache.scaled().size(), QSize(160, 100));
    const qint64 first = cache.scaled().cacheKey();

    // Repainting at the same zoom draws the same copy.
    paint(0.25, [&](QPainter *p) { cache.draw(p, target, picture); });
    QCOMPARE(cache.scaled().cacheKey(), first);

    // Another zoom, or another picture, makes a new one.
    paint(0.5, [&](QPainter *p) { cache.draw(p, target, picture); });
    QCOMPARE(cache.scaled().size(), QSize(320, 200));
    picture.setPixel(0, 0, qRgb(1, 2, 3));
    const qint64 before = cache.scaled().cacheKey();
    paint(0.5, [&](QPainter *p) { cache.draw(p, target, picture); });
    QVERIFY(cache.scaled().cacheKey() != before);

    // At full size the picture itself is drawn, without a copy.
    paint(1.0, [&](QPainter *p) { cache.draw(p, target, picture); });
    QCOMPARE(cache.scaled().cacheKey(), picture.cacheKey());
}

// The layer over an item, or the picture a step undone gives back: a copy
// reduced a moment ago at that size is drawn again.
void TestScaledImageCache::takesACopyAnotherCacheMade()
{
    // Large enough to be kept for others; a small one is cheap to reduce.
    const QImage picture = gradient(QSize(1800, 1200));
    const QRectF target(0, 0, 1800, 1200);
    Util::ScaledImageCache first;
    paint(0.15, [&](QPainter *p) { first.draw(p, target, picture); });
    Util::ScaledImageCache second;
    paint(0.15, [&](QPainter *p) { second.draw(p, target, picture); });
    QVERIFY(first.lastReduced());
    QVERIFY(!second.lastReduced());
    QCOMPARE(second.scaled().cacheKey(), first.scaled().cacheKey());

    // An earlier picture again, after another one: its copy is still there.
    const QImage other = picture.mirrored();
    paint(0.15, [&](QPainter *p) { first.draw(p, target, other); });
    const qint64 before = second.scaled().cacheKey();
    paint(0.15, [&](QPainter *p) { first.draw(p, target, picture); });
    QCOMPARE(first.scaled().cacheKey(), before);
    QVERIFY(!first.lastReduced());

    const QImage small = gradient(QSize(300, 200));
    paint(0.5, [&](QPainter *p) { first.draw(p, QRectF(0, 0, 300, 200), small); });
    paint(0.5, [&](QPainter *p) { second.draw(p, QRectF(0, 0, 300, 200), small); });
    QVERIFY(second.lastReduced());
}

QTEST_GUILESS_MAIN(TestScaledImageCache)
#include "tst_scaledimagecache.moc"
