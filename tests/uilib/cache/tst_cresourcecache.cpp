/*
 * Exercises the pixmap cache through insert, find and setCacheLimit, and reads the counters of the
 * object behind base() to confirm the result. Costs are counted in KiB but limits are set in MiB,
 * so a limit of 50 reads back as 51200. The scripted test builds a fresh cache for each data row,
 * runs the steps in order, then compares insert results, surviving keys and totals. The other
 * tests cover replacement, recency, misses, a lowered limit and the separation of cache objects.
 */
#include "uilib/cache/cresourcecache.h"
#include "uilib/cache/cresourcecachebase.h"

#include <QPixmap>
#include <QPixmapCache>
#include <QtTest>

namespace {

// Pixmaps of depth 32: 1024 x 256 pixels make one MiB.
QPixmap pixmapOfKiB(int kib)
{
    // A row of 256 pixels at four bytes each is 1024 bytes, so the height equals the size in KiB.
    // The pixels stay uninitialised, because the callers depend on the size alone.
    return QPixmap(256, kib);
}

QPixmap pixmapOfMiB(int mib)
{
    return pixmapOfKiB(mib * 1024);
}

} // namespace

class TestResourceCache : public QObject
{
    Q_OBJECT
private slots:
    void cost_data();
    void cost();
    void inserts_data();
    void inserts();
    void replaceReturnsNewPixmap();
    void findWithoutOutput();
    void missLeavesOutputAlone();
    void loweringLimitEvicts();
    void ownCacheIsPrivate();
};

void TestResourceCache::cost_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("expected");
    // 16 x 16 x 4 bytes are exactly 1024, the largest square icon that still costs one unit.
    QTest::newRow("16x16") << QSize(16, 16) << 1;
    // Four bytes are far below one KiB, yet the cost is 1: no entry may be free, or the limit
    // could not bound the number of entries.
    QTest::newRow("1x1") << QSize(1, 1) << 1;
    QTest::newRow("one KiB") << QSize(256, 1) << 1;
    QTest::newRow("two KiB") << QSize(256, 2) << 2;
    QTest::newRow("20 MiB") << QSize(2560, 2048) << 20480;
}

void TestResourceCache::cost()
{
    QFETCH(QSize, size);
    QFETCH(int, expected);
    QPixmap pixmap(size);
    QCOMPARE(pixmap.depth(), 32);
    QCOMPARE(CResourceCacheBase::cost(pixmap), expected);
    QCOMPARE(CResourceCacheBase::cost(QPixmap()), 1);
}

// A script of "+key:MiB" inserts (with "k" suffix for KiB) and "?key" look-ups
// against the limit of 50 MiB; afterwards exactly the listed keys are present.
void TestResourceCache::inserts_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("insertResults");
    QTest::addColumn<QStringList>("present");

    QTest::newRow("three of 20 MiB keep the two newest")
        << QStringList{"+a:20", "+b:20", "+c:20"} << "111" << QStringList{"b", "c"};
    // Without the look-up "a" would be the oldest entry and go; the "?a" step makes "b" the one to
    // evict.
    QTest::newRow("look-up refreshes recency")
        << QStringList{"+a:20", "+b:20", "?a", "+c:20"} << "111" << QStringList{"a", "c"};
    QTest::newRow("exactly the limit fits alone")
        << QStringList{"+a:10", "+b:50"} << "11" << QStringList{"b"};
    // 51201 KiB is one unit above the limit of 51200. The refusal must come before any eviction,
    // or "a" would be lost for nothing.
    QTest::newRow("too big is refused, others stay")
        << QStringList{"+a:20", "+b:51201k"} << "10" << QStringList{"a"};
    QTest::newRow("too big under a used key removes the old entry")
        << QStringList{"+a:20", "+b:20", "+a:51201k"} << "110" << QStringList{"b"};
    // The cache is full at 30 + 20. If the old "b" still counted while the new one goes in, the
    // sum of 70 would push out "a".
    QTest::newRow("replacing frees the old cost first")
        << QStringList{"+a:30", "+b:20", "+b:20"} << "111" << QStringList{"a", "b"};
    QTest::newRow("small items fill up to the limit")
        << QStringList{"+a:25", "+b:25", "+c:1k"} << "111" << QStringList{"b", "c"};
}

void TestResourceCache::inserts()
{
    QFETCH(QStringList, script);
    QFETCH(QString, insertResults);
    QFETCH(QStringList, present);

    CResourceCache cache;
    cache.setCacheLimit(50);
    QCOMPARE(cache.base()->maxCost(), 51200);

    QString results;
    // Holds evicted and refused keys too, so that the final look-ups also notice an entry that
    // should be gone.
    QSet<QString> keys;
    for (const QString &step : script) {
        // "+b:51201k" yields "b"; "?a" has no colon, so the section is the whole rest.
        const QString key = step.mid(1).section(':', 0, 0);
        keys.insert(key);
        if (step.startsWith('+')) {
            QString amount = step.section(':', 1);
            const QPixmap pixmap = amount.endsWith('k')
                ? pixmapOfKiB(amount.chopped(1).toInt())
                : pixmapOfMiB(amount.toInt());
            results += cache.insert(key, pixmap) ? '1' : '0';
        } else {
            QVERIFY(cache.find(key, nullptr));
        }
    }
    QCOMPARE(results, insertResults);
    QVERIFY(cache.base()->totalCost() <= cache.base()->maxCost());

    QStringList found;
    for (const QString &key : keys)
        if (cache.find(key, nullptr))
            found << key;
    // QSet iterates in no fixed order, so the result is sorted; the "present" lists must be
    // written in sorted order as well.
    found.sort();
    QCOMPARE(found, present);
    QCOMPARE(cache.base()->count(), present.size());
}

void TestResourceCache::replaceReturnsNewPixmap()
{
    CResourceCache cache;
    QPixmap first(8, 8);
    first.fill(Qt::red);
    QPixmap second(8, 8);
    second.fill(Qt::blue);
    QVERIFY(cache.insert("k", first));
    QVERIFY(cache.insert("k", second));
    QPixmap out;
    QVERIFY(cache.find("k", &out));
    QCOMPARE(out.toImage().pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(cache.base()->count(), 1);
    QCOMPARE(cache.base()->totalCost(), 1);
}

void TestResourceCache::findWithoutOutput()
{
    CResourceCache cache;
    cache.setCacheLimit(2);
    QVERIFY(cache.insert("old", pixmapOfMiB(1)));
    QVERIFY(cache.insert("new", pixmapOfMiB(1)));
    QVERIFY(cache.find("old", nullptr));
    QVERIFY(!cache.find("missing", nullptr));
    // "old" was refreshed, so "new" is the one that goes.
    QVERIFY(cache.insert("third", pixmapOfMiB(1)));
    QVERIFY(cache.find("old", nullptr));
    QVERIFY(!cache.find("new", nullptr));
}

void TestResourceCache::missLeavesOutputAlone()
{
    CResourceCache cache;
    cache.setCacheLimit(1);
    QVERIFY(cache.insert("a", pixmapOfMiB(1)));
    QVERIFY(cache.insert("b", pixmapOfMiB(1))); // evicts "a"
    QPixmap out(3, 3);
    QVERIFY(!cache.find("a", &out));
    QVERIFY(!cache.find("never", &out));
    QCOMPARE(out.size(), QSize(3, 3));
}

void TestResourceCache::loweringLimitEvicts()
{
    CResourceCache cache;
    cache.setCacheLimit(50);
    for (const char *key : {"a", "b", "c", "d"})
        QVERIFY(cache.insert(key, pixmapOfMiB(10)));
    // From 40 MiB, dropping "a" leaves 30, still above 25, and dropping "b" leaves 20.
    cache.setCacheLimit(25);
    QCOMPARE(cache.base()->totalCost(), 20 * 1024);
    QVERIFY(!cache.find("a", nullptr));
    QVERIFY(!cache.find("b", nullptr));
    QVERIFY(cache.find("c", nullptr));
    QVERIFY(cache.find("d", nullptr));
    cache.setCacheLimit(0);
    QCOMPARE(cache.base()->count(), 0);
    QCOMPARE(cache.base()->totalCost(), 0);
}

void TestResourceCache::ownCacheIsPrivate()
{
    CResourceCache one;
    CResourceCache other;
    QVERIFY(one.insert("k", QPixmap(4, 4)));
    QVERIFY(!other.find("k", nullptr));
    QVERIFY(!QPixmapCache::find("k", nullptr));
    // The default limit before setCacheLimit is 10240 units.
    QCOMPARE(one.base()->maxCost(), 10240);
    // 11 MiB cost 11264 units, more than the default of 10240.
    QVERIFY(!one.insert("big", pixmapOfMiB(11)));
}

QTEST_MAIN(TestResourceCache)
#include "tst_cresourcecache.moc"
