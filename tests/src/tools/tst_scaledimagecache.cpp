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
    void reducesOnlyTheChangedBox();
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

// A stroke or an undone box: only the part of the copy it reaches is made
// again, and it looks as the whole picture reduced does.
void TestScaledImageCache::reducesOnlyTheChangedBox()
{
    QImage picture = gradient(QSize(1200, 800));
    const QRectF target(0, 0, 1200, 800);
    Util::ScaledImageCache cache;
    paint(0.25, [&](QPainter *p) { cache.draw(p, target, picture); });
    QVERIFY(cache.lastReducedWhole());

    {
        QPainter painter(&picture);
        painter.fillRect(QRect(500, 300, 60, 40), Qt::red);
    }
    const QImage shown = paint(0.25, [&](QPainter *p) { cache.draw(p, target, picture); });
    QVERIFY(!cache.lastReducedWhole());
    const QRect reduced = cache.lastReduced();
    QVERIFY(reduced.contains(QRect(125, 75, 15, 10)));
    QVERIFY2(reduced.width() * reduced.height() < 300 * 200 / 8, qPrintable(QStringLiteral("%1x%2").arg(reduced.width()).arg(reduced.height())));

    const QImage whole = paint(0.25, [&](QPainter *p) { Util::drawImage(p, target, picture); });
    int worst = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = whole.pixel(x, y);
            worst = std::max({worst, qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))});
        }
    }
    // The box is reduced from its own pixels: its edge may differ by a
    // fraction of a source pixel's weight, nowhere more.
    QVERIFY2(worst <= 64, qPrintable(QString::number(worst)));
    QCOMPARE(shown.pixel(130, 80), whole.pixel(130, 80));

    // A change over most of the picture is reduced whole.
    picture.fill(Qt::blue);
    paint(0.25, [&](QPainter *p) { cache.draw(p, target, picture); });
    QVERIFY(cache.lastReducedWhole());
}

// The layer over an item, or the picture a step undone gives back: a copy
// reduced a moment ago at that size is drawn again.
void TestScaledImageCache::takesACopyAnotherCacheMade()
{
    const QImage picture = gradient(QSize(900, 600));
    const QRectF target(0, 0, 900, 600);
    Util::ScaledImageCache first;
    paint(0.3, [&](QPainter *p) { first.draw(p, target, picture); });
    Util::ScaledImageCache second;
    paint(0.3, [&](QPainter *p) { second.draw(p, target, picture); });
    QVERIFY(!second.lastReducedWhole());
    QVERIFY(second.lastReduced().isEmpty());
    QCOMPARE(second.scaled().cacheKey(), first.scaled().cacheKey());

    // An earlier picture again, after another one: its copy is still there.
    const QImage other = gradient(QSize(900, 600)).mirrored();
    paint(0.3, [&](QPainter *p) { first.draw(p, target, other); });
    const qint64 before = second.scaled().cacheKey();
    paint(0.3, [&](QPainter *p) { first.draw(p, target, picture); });
    QCOMPARE(first.scaled().cacheKey(), before);
}

QTEST_GUILESS_MAIN(TestScaledImageCache)
#include "tst_scaledimagecache.moc"
