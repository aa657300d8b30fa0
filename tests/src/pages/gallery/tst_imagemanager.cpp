/*
 * Checks ImageManager, which decodes previews, pictures and animations on thread pools, caches
 * them by path and announces them through signals, and ImageCash, which hands out pictures by key.
 * Most tests make a manager, request a path, drain the pools so that results are delivered, and
 * then compare sizes, colours or counts of signals. Tests about order or stale files hold the
 * pools first, so that requests queue up while the file or the priorities change. The pictures lie
 * in one temporary folder shared by the whole class and written at the start, to which later tests
 * add their own files.
 */
#include "pages/gallery/fileidentity.h"
#include "pages/gallery/loader/imagecash.h"
#include "pages/gallery/loader/imagemanager.h"
#include "pages/gallery/loader/taskanimation.h"

#include "applicationtestmain.h"
#include "heicfile.h"
#include "loaderpools.h"
#include "taggedjpeg.h"
#include "testpictures.h"
#include "../../../reliability/brokenpictures.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdio>

namespace {

// Runs every task still queued or running and delivers its result.
void drain(ImageManager &manager)
{
    // A failed QVERIFY returns from this helper alone. The calling test is marked as failed but
    // runs on, so code after a drain must cope with results that did not arrive.
    QVERIFY(LoaderPools::drain(manager));
}

// Lets one test body serve the three request types, as a column of the data tables.
enum Kind { Preview, Image, Animation };

// Requests one kind for the path and waits for its result.
QImage load(ImageManager &manager, Kind kind, const QString &path)
{
    // Stays a null image if nothing is announced or the decode failed, so a caller can't tell
    // these two apart from the return value. If several results arrive, the last one wins.
    QImage result;
    // Receiver of the connections below. Its destruction on return cuts them, and the lambdas,
    // which hold references to the local result, can't be called by a later load() on the same
    // manager.
    QObject context;
    QObject::connect(&manager, &ImageManager::previewLoaded, &context,
                     [&](const QImage &image, const QString &) { result = image; });
    QObject::connect(&manager, &ImageManager::imageLoaded, &context,
                     [&](const QImage &image, const QString &) { result = image; });
    QObject::connect(&manager, &ImageManager::animationLoaded, &context,
                     [&](const ImageAnimation &animation, const QString &) {
                         // value(0) gives a null image for an empty frame list, where at(0) would
                         // assert.
                         result = animation.frames.value(0);
                     });
    // 434 x 434 is the box that previews are fitted into; the expected preview sizes in the tables
    // below follow from it.
    if (kind == Preview)
        manager.requestPreview(path, QSize(434, 434));
    else if (kind == Image)
        manager.requestImage(path);
    else
        manager.requestAnimation(path);
    drain(manager);
    return result;
}

// Asks the cache without requesting anything, so a null image here means that no valid entry
// stands for the path. Call it after load() to see what was kept.
QImage cached(const ImageManager &manager, Kind kind, const QString &path)
{
    if (kind == Preview)
        return manager.cachedPreview(path);
    if (kind == Image)
        return manager.cachedImage(path);
    return manager.cachedAnimation(path).frames.value(0);
}

// Another picture under the path: the same file written again, or a new
// file renamed over it, as programs save.
bool change(const QString &path, bool inPlace)
{
    // A gradient takes more bytes than the halves the tests start from.
    const QImage other = TestPictures::gradient(QSize(200, 400), 200);
    if (inPlace) {
        // Taken before the file is opened, since opening with Truncate already alters it.
        const FileIdentity before = FileIdentity::of(path);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !other.save(&file, "PNG"))
            return false;
        // Closing flushes what QFile still buffers; an identity taken earlier could describe a
        // half-written file. Returning false for an equal identity stops the test there, because
        // the manager could not be expected to notice such a change.
        file.close();
        return FileIdentity::of(path) != before;
    }
    // The new file is written in the same folder, so the rename stays within one file system.
    // std::rename replaces the target, whereas QFile::rename refuses when the target exists.
    const QString written = path + QStringLiteral(".new.png");
    return other.save(written) && std::rename(QFile::encodeName(written), QFile::encodeName(path)) == 0;
}

} // namespace

// Needed for addColumn<Kind>() and QFETCH, which carry the value in a QVariant. The macro
// specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Kind)

class TestImageManager : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order of their declaration, initTestCase() first, and
    // calls a test once for each row of its namesake ending in _data. Files written by one test
    // are still there for the next.
    void initTestCase();
    void duplicateRequestsStartOneTask();
    void resultsArriveOnGuiThreadAfterCaching();
    void sizes_data();
    void sizes();
    void orientedJpegIsUpright_data();
    void orientedJpegIsUpright();
    void nullResultsAreCachedAndRequestedAgain();
    void hugeClaimsAreNotDecoded_data();
    void hugeClaimsAreNotDecoded();
    void animationFramesAndDelays();
    void cachesAreBoundedByBytes();
    void promotedPreviewsRunFirst();
    void ownPictureComesFirst_data();
    void ownPictureComesFirst();
    void visibleOwnPicturesGoBeforeKeptDecodes();
    void reloadSupersedesADecodeOfTheOldFile();
    void resultsStandForTheFileAsItIs_data();
    void resultsStandForTheFileAsItIs();
    void aDecodeOfTheFileBeforeIsNotAnnounced_data();
    void aDecodeOfTheFileBeforeIsNotAnnounced();
    void destroyingWithTasksPendingIsClean();
    void cashKeepsPicturesByKey();

private:
    // Only joins the name to the folder; the file need not exist, which the tests with missing
    // files rely on.
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Makes the file that a row of ownPictureComesFirst() names; false for a name it doesn't know
    // or when writing fails.
    bool writeOwnPictureFile(const QString &path) const;
    // Test files live under the test's own HOME.
    QTemporaryDir m_dir{QDir::homePath() + QStringLiteral("/pictures-XXXXXX")};
};

void TestImageManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TestPictures::write(file("photo.jpg"), QSize(4000, 3000)));
    QVERIFY(TestPictures::write(file("panorama.jpg"), QSize(3000, 500)));
    QVERIFY(TestPictures::write(file("small.png"), QSize(800, 600)));
    QVERIFY(TestPictures::write(file("tiny.png"), QSize(100, 50)));
    // GIF delays count in hundredths of a second, so both frames last 50 ms. Two frames also
    // matter to the cache test, where one would still fit the limit.
    QVERIFY(TestPictures::writeGif(file("wide.gif"), QSize(1000, 500), {Qt::red, Qt::green}, {5, 5}));
    // Orientation 6 asks for a quarter turn clockwise on display, so the picture stored lying is
    // shown standing.
    QVERIFY(TestPictures::writeOrientedJpeg(file("turned.jpg"), TestPictures::halves(QSize(400, 200)), 6));
    // Has a picture's suffix but no picture in it, so the name lets it through and the decoder has
    // to fail.
    QFile text(file("notes.jpg"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
}

void TestImageManager::duplicateRequestsStartOneTask()
{
    ImageManager manager;
    QSignalSpy previews(&manager, &ImageManager::previewLoaded);
    QSignalSpy images(&manager, &ImageManager::imageLoaded);
    QSignalSpy animations(&manager, &ImageManager::animationLoaded);
    // Nine requests, three for each kind. No events are processed inside the loop, so the second
    // and third rounds find the first still pending and must join it.
    for (int i = 0; i < 3; ++i) {
        manager.requestPreview(file("small.png"), QSize(434, 434));
        manager.requestImage(file("small.png"));
        manager.requestAnimation(file("wide.gif"));
    }
    drain(manager);
    QCOMPARE(previews.count(), 1);
    QCOMPARE(images.count(), 1);
    QCOMPARE(animations.count(), 1);

    // Once delivered, a request starts afresh (a rotated file gets new data).
    manager.requestPreview(file("small.png"), QSize(434, 434));
    drain(manager);
    QCOMPARE(previews.count(), 2);
}

void TestImageManager::resultsArriveOnGuiThreadAfterCaching()
{
    ImageManager manager;
    bool onGuiThread = false;
    // Starts out invalid (-1, -1), which the wait below relies on. Were the signal sent before the
    // picture is cached, a null image's size of (0, 0) would be stored; that counts as valid, so
    // the wait would end and the last comparison would fail.
    QSize cachedWhenAnnounced;
    connect(&manager, &ImageManager::imageLoaded, this, [&](const QImage &, const QString &path) {
        onGuiThread = QThread::currentThread() == qApp->thread();
        cachedWhenAnnounced = manager.cachedImage(path).size();
    });
    manager.requestImage(file("small.png"));
    QTRY_VERIFY_WITH_TIMEOUT(cachedWhenAnnounced.isValid(), 10000);
    QVERIFY(onGuiThread);
    // 800 x 600 fitted into 1920 x 1080: the factors are 2.4 and 1.8, the smaller one wins, giving
    // 1440 x 1080.
    QCOMPARE(cachedWhenAnnounced, QSize(1440, 1080));
}

void TestImageManager::sizes_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("photo image at full size") << Image << "photo.jpg" << QSize(4000, 3000);
    // The panorama is wider than full HD but lower, and is fitted: 1920 / 3000 = 0.64 and 500 x
    // 0.64 = 320. The photo above exceeds full HD both ways and keeps its size.
    QTest::newRow("panorama image fits full HD") << Image << "panorama.jpg" << QSize(1920, 320);
    QTest::newRow("small image enlarged") << Image << "small.png" << QSize(1440, 1080);
    // Previews fill the 434 box by their longer side, whether that shrinks or enlarges. 434 x 3000
    // / 4000 is 325.5, cut to 325; tiny.png grows 4.34 times to 434 x 217.
    QTest::newRow("photo preview") << Preview << "photo.jpg" << QSize(434, 325);
    QTest::newRow("tiny preview enlarged") << Preview << "tiny.png" << QSize(434, 217);
    // Animation frames are shrunk to 720 but not enlarged: 1000 x 500 becomes 720 x 360 while 100
    // x 50 stays. A still picture comes back as a single frame under the same rule.
    QTest::newRow("animation within 720") << Animation << "wide.gif" << QSize(720, 360);
    QTest::newRow("still picture as animation") << Animation << "small.png" << QSize(720, 540);
    QTest::newRow("tiny animation kept") << Animation << "tiny.png" << QSize(100, 50);
}

void TestImageManager::sizes()
{
    QFETCH(Kind, kind);
    QFETCH(QString, name);
    QFETCH(QSize, expected);
    ImageManager manager;
    QCOMPARE(load(manager, kind, file(name)).size(), expected);
}

void TestImageManager::orientedJpegIsUpright_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QSize>("expected");
    // Stored 400 x 200 and turned a quarter clockwise: 200 x 400 upright.
    QTest::newRow("preview") << Preview << QSize(217, 434);
    // From the upright 200 x 400 the height decides: 1080 / 400 = 2.7 gives 540 x 1080. Fitting
    // before turning would give 1920 x 960 turned on its side, so the size also shows the order of
    // the two steps.
    QTest::newRow("image") << Image << QSize(540, 1080);
    QTest::newRow("animation") << Animation << QSize(200, 400);
}

void TestImageManager::orientedJpegIsUpright()
{
    QFETCH(Kind, kind);
    QFETCH(QSize, expected);
    ImageManager manager;
    const QImage image = load(manager, kind, file("turned.jpg"));
    QCOMPARE(image.size(), expected);
    // The stored left half (red) is on top once turned.
    QVERIFY(TestPictures::isRed(TestPictures::upperColour(image)));
    QVERIFY(TestPictures::isBlue(TestPictures::lowerColour(image)));
}

void TestImageManager::nullResultsAreCachedAndRequestedAgain()
{
    ImageManager manager;
    QSignalSpy previews(&manager, &ImageManager::previewLoaded);
    QSignalSpy animations(&manager, &ImageManager::animationLoaded);
    // Draining inside the loop keeps the signals in the order of the names: entry 0 of each spy
    // belongs to notes.jpg and entry 1 to missing.png.
    for (const QString &name : {QStringLiteral("notes.jpg"), QStringLiteral("missing.png")}) {
        manager.requestPreview(file(name), QSize(434, 434));
        manager.requestImage(file(name));
        manager.requestAnimation(file(name));
        drain(manager);
        QVERIFY(manager.cachedPreview(file(name)).isNull());
        QVERIFY(manager.cachedImage(file(name)).isNull());
        QVERIFY(manager.cachedAnimation(file(name)).frames.isEmpty());
    }
    // A failed decode is announced too, with a null picture, so that whoever waits for the path
    // learns that it is over.
    QCOMPARE(previews.count(), 2);
    QVERIFY(previews.at(0).at(0).value<QImage>().isNull());
    QVERIFY(animations.at(1).at(0).value<ImageAnimation>().frames.isEmpty());

    // Cached as null, so a later listing asks again and a task runs again.
    manager.requestPreview(file("notes.jpg"), QSize(434, 434));
    drain(manager);
    QCOMPARE(previews.count(), 3);
}

void TestImageManager::hugeClaimsAreNotDecoded_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Buffers of 14 and 17 GB, had the readers believed the headers.
    const QByteArray png = BrokenPictures::lyingPng(60000, 60000, 64, 1);
    // At four bytes a pixel, 65535 x 65535 comes to about 17.2 GB and the PNG's 60000 x 60000 to
    // 14.4 GB. The files themselves are small; the claimed size is what has to be refused.
    const QByteArray gif = BrokenPictures::lyingGif(65535, 65535, 1);
    QTest::newRow("png preview") << Preview << "huge.png" << png;
    QTest::newRow("png image") << Image << "huge.png" << png;
    QTest::newRow("gif image") << Image << "huge.gif" << gif;
    QTest::newRow("gif animation") << Animation << "huge.gif" << gif;
}

void TestImageManager::hugeClaimsAreNotDecoded()
{
    QFETCH(Kind, kind);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    // A folder for each row, since two rows share each file name and the file is written anew.
    QTemporaryDir dir;
    QFile out(dir.filePath(name));
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    // The manager reads the file through its own handle, so the buffered bytes must be on disk
    // first.
    out.close();
    ImageManager manager;
    QVERIFY(load(manager, kind, out.fileName()).isNull());
}

void TestImageManager::animationFramesAndDelays()
{
    const QString path = file("delays.gif");
    QVERIFY(TestPictures::writeGif(path, QSize(40, 20), {Qt::red, Qt::green, Qt::blue, Qt::white},
                                   {0, 1, 2, 25}));
    ImageManager manager;
    // load() returns the first frame alone; the whole set with its delays is read from the cache
    // afterwards.
    load(manager, Animation, path);
    const ImageAnimation animation = manager.cachedAnimation(path);
    QCOMPARE(animation.frames.size(), 4);
    // Hundredths become milliseconds: 0, 10, 20 and 250. Delays of up to 10 ms are replaced by
    // 100, so the first two change and 20 stays.
    QCOMPARE(animation.delays, (QList<int>{100, 100, 20, 250}));
    QVERIFY(TestPictures::isRed(animation.frames.at(0).pixelColor(5, 5)));
    QVERIFY(TestPictures::isBlue(animation.frames.at(2).pixelColor(5, 5)));

    // The edges of that rule: anything up to and including 10 gives 100, negative values too, and
    // 11 is the first to be kept.
    QCOMPARE(TaskAnimation::effectiveDelay(-1), 100);
    QCOMPARE(TaskAnimation::effectiveDelay(10), 100);
    QCOMPARE(TaskAnimation::effectiveDelay(11), 11);
}

void TestImageManager::cachesAreBoundedByBytes()
{
    ImageManager manager;
    // Room for about two 1440 x 1080 pictures (6 MB each) and two previews.
    manager.setCacheLimits(1200 * 1024, 13 * 1024 * 1024, 1024 * 1024);
    // The cache goes by path, so copies of one picture under three names make three entries of
    // equal cost.
    const QStringList names{"a.png", "b.png", "c.png"};
    for (const QString &name : names) {
        QVERIFY(QFile::copy(file("small.png"), file(name)));
        load(manager, Image, file(name));
        load(manager, Preview, file(name));
    }
    // One picture takes 1440 x 1080 x 4 = 6,220,800 bytes. Two fit into 13 MB (13,631,488), a
    // third does not, so the oldest entry goes and b and c stay.
    QVERIFY(manager.cachedImage(file("a.png")).isNull());
    QCOMPARE(manager.cachedImage(file("b.png")).size(), QSize(1440, 1080));
    QCOMPARE(manager.cachedImage(file("c.png")).size(), QSize(1440, 1080));
    // A preview of 434 x 325 takes 564,200 bytes; two make 1,128,400 of the 1,228,800 allowed, and
    // the third pushes out a.png.
    QVERIFY(manager.cachedPreview(file("a.png")).isNull());
    QVERIFY(!manager.cachedPreview(file("c.png")).isNull());

    // A frame set larger than the whole cache is delivered but not kept.
    QSignalSpy animations(&manager, &ImageManager::animationLoaded);
    // Two frames of 720 x 360 take 2,073,600 bytes against a limit of 1,048,576. A single frame,
    // at 1,036,800, would just have fitted.
    load(manager, Animation, file("wide.gif"));
    QCOMPARE(animations.count(), 1);
    QVERIFY(manager.cachedAnimation(file("wide.gif")).frames.isEmpty());
}

void TestImageManager::promotedPreviewsRunFirst()
{
    ImageManager manager;
    QSemaphore release;
    // With the pools held, none of the six requests can start before the promotions have
    // rearranged the queue; otherwise the order would depend on timing.
    LoaderPools::hold(manager, release);

    QStringList order;
    connect(&manager, &ImageManager::previewLoaded, this,
            [&order](const QImage &, const QString &path) { order << QFileInfo(path).baseName(); });
    QStringList paths;
    for (int i = 0; i < 6; ++i) {
        paths << file(QStringLiteral("p%1.png").arg(i));
        // The copy is skipped when the file is there already, because QFile::copy does not
        // overwrite.
        QVERIFY(QFile::exists(paths.last()) || QFile::copy(file("tiny.png"), paths.last()));
        manager.requestPreview(paths.last(), QSize(100, 100));
    }
    // A later promotion goes ahead of an earlier one, and within one call the order of the list is
    // kept. So p3 moves to the front, then p5 and p4 pass it, and p0, p1, p2 follow in the order
    // of their requests.
    manager.promotePreviews({paths.at(3)});
    manager.promotePreviews({paths.at(5), paths.at(4)});
    LoaderPools::release(manager, release);
    drain(manager);
    QCOMPARE(order, (QStringList{"p5", "p4", "p3", "p0", "p1", "p2"}));
}

void TestImageManager::ownPictureComesFirst_data()
{
    // cover is the size the file's own small picture must fill to be enough. arrivals lists the
    // sizes announced, in order, and ownPictureKept tells whether the last of them is still the
    // file's own picture.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("cover");
    QTest::addColumn<QList<QSize>>("arrivals");
    QTest::addColumn<bool>("ownPictureKept");
    // Cameras' EXIF thumbnails are 160 x 120 of the stored pixels.
    QTest::newRow("thumbnail, larger cell") << "camera.jpg" << QSize(192, 192)
                                            << QList<QSize>{QSize(160, 120), QSize(434, 325)} << false;
    // 160 x 120 covers 100 x 100 on both sides, so no decode follows. In the row above, 160 and
    // 120 both fall short of 192 and the full decode comes second.
    QTest::newRow("thumbnail covers the cell") << "camera.jpg" << QSize(100, 100) << QList<QSize>{QSize(160, 120)}
                                               << true;
    QTest::newRow("turned a quarter") << "camera6.jpg" << QSize(192, 192)
                                      << QList<QSize>{QSize(120, 160), QSize(325, 434)} << false;
    QTest::newRow("turned half") << "camera3.jpg" << QSize(100, 100) << QList<QSize>{QSize(160, 120)} << true;
    QTest::newRow("turned three quarters, mirrored") << "camera7.jpg" << QSize(100, 100)
                                                     << QList<QSize>{QSize(120, 160)} << true;
    // Without an embedded picture the small cell makes no difference: the one arrival is the
    // decoded preview.
    QTest::newRow("no thumbnail") << "photo.jpg" << QSize(100, 100) << QList<QSize>{QSize(434, 325)} << false;
    // Raw files are TIFFs whose IFDs hold their previews.
    QTest::newRow("TIFF thumbnail") << "scan.tif" << QSize(192, 192)
                                    << QList<QSize>{QSize(160, 120), QSize(434, 325)} << false;
    // Phones' thumbnail items are about 320 x 240, turned as the picture is.
    QTest::newRow("thumbnail item covers the cell") << "phone.heic" << QSize(192, 192)
                                                    << QList<QSize>{QSize(320, 240)} << true;
    QTest::newRow("thumbnail item, larger cell") << "phone_small.heic" << QSize(192, 192)
                                                 << QList<QSize>{QSize(160, 120), QSize(434, 325)} << false;
    QTest::newRow("turned in the container") << "phone6.heic" << QSize(192, 192) << QList<QSize>{QSize(240, 320)}
                                             << true;
    // The turn is noted twice here but must be applied once. Two quarter turns would leave the
    // thumbnail lying, at 320 x 240, with the colours swapped.
    QTest::newRow("turned in the container and in EXIF") << "phone6_exif.heic" << QSize(192, 192)
                                                         << QList<QSize>{QSize(240, 320)} << true;
    QTest::newRow("turned, thumbnail item smaller") << "phone8_small.heic" << QSize(192, 192)
                                                    << QList<QSize>{QSize(120, 160), QSize(325, 434)} << false;
    QTest::newRow("no thumbnail item") << "phone_none.heic" << QSize(100, 100) << QList<QSize>{QSize(434, 325)}
                                       << false;
}

// Upright, red is on top of a picture turned sideways and on the left of one
// that is not. A JPEG is stored as halves (red left) turned as its EXIF
// orientation undoes; a HEIC is given upright and libheif stores it turned.
bool TestImageManager::writeOwnPictureFile(const QString &path) const
{
    const QString name = QFileInfo(path).fileName();
    const QImage halves = TestPictures::halves(QSize(800, 600));
    // A quarter clockwise brings the red left half to the top: 600 x 800, red above blue.
    const QImage tall = halves.transformed(QTransform().rotate(90));
    const QHash<QString, int> orientations{{"camera.jpg", 1}, {"camera6.jpg", 6}, {"camera3.jpg", 3},
                                           {"camera7.jpg", 7}};
    if (orientations.contains(name)) {
        const int orientation = orientations.value(name);
        // Undoes what the orientation will do on display. 3 is a half turn, so both axes are
        // mirrored. 7 brings the stored right side to the top, so red has to be stored on the
        // right. 6 brings the left side to the top, where red already is.
        const QImage stored = orientation == 3   ? halves.mirrored(true, true)
                              : orientation == 7 ? halves.mirrored(true, false)
                                                 : halves;
        TaggedJpeg::Metadata tags = TaggedJpeg::cameraTags();
        tags.orientation = orientation;
        return TaggedJpeg::write(path, stored, tags);
    }
    if (name == "scan.tif")
        return TestPictures::write(path, halves)
               && TaggedJpeg::addThumbnail(path, halves.scaled(160, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The third argument is the longer side of the thumbnail item: 320 gives 320 x 240, 160 gives
    // 160 x 120, and 0 leaves the item out.
    if (name == "phone.heic")
        return HeicFile::write(path, halves, 320);
    if (name == "phone_small.heic")
        return HeicFile::write(path, halves, 160);
    // Writes the upright picture with orientation 6; its thumbnail must come back standing, 240 x
    // 320.
    if (name == "phone6.heic")
        return HeicFile::write(path, tall, 320, 6);
    if (name == "phone6_exif.heic")
        return HeicFile::write(path, tall, 320, 6, true);
    if (name == "phone8_small.heic")
        return HeicFile::write(path, tall, 160, 8);
    if (name == "phone_none.heic")
        return HeicFile::write(path, halves, 0);
    return false;
}

void TestImageManager::ownPictureComesFirst()
{
    QFETCH(QString, name);
    QFETCH(QSize, cover);
    QFETCH(QList<QSize>, arrivals);
    QFETCH(bool, ownPictureKept);
    // Several rows share camera.jpg, and photo.jpg comes from initTestCase(), so a file already
    // there is used as it is.
    QVERIFY(QFile::exists(file(name)) || writeOwnPictureFile(file(name)));
    ImageManager manager;
    QList<QImage> arrived;
    QList<bool> ownPicture;
    // isOwnPicture() is asked inside the handler, because its answer for the path changes once the
    // full decode replaces the file's own picture.
    connect(&manager, &ImageManager::previewLoaded, this, [&](const QImage &image, const QString &path) {
        arrived << image;
        ownPicture << manager.isOwnPicture(path);
    });
    manager.requestPreview(file(name), QSize(434, 434), cover);
    QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), arrivals.size(), 10000);
    // The wait above ends as soon as enough pictures are in. Draining twice more lets a surplus
    // one show up, also from a task started while a result was being delivered.
    drain(manager);
    drain(manager);
    QCOMPARE(arrived.size(), arrivals.size());
    for (int i = 0; i < arrived.size(); ++i) {
        const QImage &image = arrived.at(i);
        QCOMPARE(image.size(), arrivals.at(i));
        if (!name.startsWith("photo")) {
            // A standing picture is sampled above and below the middle, a lying one at a quarter
            // and three quarters of its width, so red must come first either way.
            const bool tall = image.height() > image.width();
            const QColor first = tall ? TestPictures::upperColour(image)
                                      : image.pixelColor(image.width() / 4, image.height() / 2);
            const QColor second = tall ? TestPictures::lowerColour(image)
                                       : image.pixelColor(image.width() * 3 / 4, image.height() / 2);
            QVERIFY2(TestPictures::isRed(first) && TestPictures::isBlue(second), qPrintable(QString::number(i)));
        }
        // Every arrival before the last must be the file's own picture. With two arrivals, i = 0
        // gives 1 < 2, true; for i = 1 the row's ownPictureKept decides.
        QCOMPARE(ownPicture.at(i), i + 1 < arrived.size() || ownPictureKept);
    }
    // The cache ends with the last arrival, so a full decode has replaced the smaller picture.
    QCOMPARE(manager.cachedPreview(file(name)).size(), arrivals.last());
}

void TestImageManager::visibleOwnPicturesGoBeforeKeptDecodes()
{
    ImageManager manager;
    // The decodes wait until every file's own picture is in, so that all
    // are queued at once.
    QSemaphore reading;
    QSemaphore decoding;
    // The two pools are found by object name among the manager's children and held separately, so
    // that the reading of own pictures can finish while the decodes are still waiting.
    LoaderPools::hold(manager.findChild<QThreadPool *>(QStringLiteral("own pictures")), reading);
    LoaderPools::hold(manager.findChild<QThreadPool *>(QStringLiteral("decodes")), decoding);
    QStringList own;
    QStringList decoded;
    connect(&manager, &ImageManager::previewLoaded, this, [&](const QImage &, const QString &path) {
        (manager.isOwnPicture(path) ? own : decoded) << QFileInfo(path).baseName();
    });
    QStringList paths;
    for (int i = 0; i < 4; ++i) {
        paths << file(QStringLiteral("k%1.jpg").arg(i));
        QVERIFY(QFile::exists(paths.last())
                || TaggedJpeg::write(paths.last(), TestPictures::halves(QSize(400, 300)), TaggedJpeg::cameraTags()));
        // The 160 x 120 thumbnail does not cover 192 x 192, so each file is due for both steps:
        // its own picture and then a decode.
        manager.requestPreview(paths.last(), QSize(434, 434), QSize(192, 192));
    }
    // k2 and k3 scrolled into view; k0 and k1 are kept around them.
    manager.promotePreviews({paths.at(2), paths.at(3)});
    reading.release();
    QTRY_COMPARE_WITH_TIMEOUT(own.size(), 4, 10000);
    // One promotion has to hold for both queues: the promoted pair leads here and again among the
    // decodes below, and the others follow in the order of their requests.
    QCOMPARE(own, (QStringList{"k2", "k3", "k0", "k1"}));
    decoding.release();
    QTRY_COMPARE_WITH_TIMEOUT(decoded.size(), 4, 10000);
    QCOMPARE(decoded, (QStringList{"k2", "k3", "k0", "k1"}));
}

void TestImageManager::reloadSupersedesADecodeOfTheOldFile()
{
    // A picture turned on disk while its first decode still waits for a thread.
    const QString path = file("turning.png");
    QVERIFY(TestPictures::write(path, QSize(300, 600)));
    ImageManager manager;
    QSemaphore release;
    // Keeps both requests waiting until the file has been written again and reload() called.
    LoaderPools::hold(manager, release);
    QList<QSize> images;
    QList<QSize> previews;
    connect(&manager, &ImageManager::imageLoaded, this,
            [&images](const QImage &image, const QString &) { images << image.size(); });
    connect(&manager, &ImageManager::previewLoaded, this,
            [&previews](const QImage &image, const QString &) { previews << image.size(); });
    manager.requestImage(path);
    manager.requestPreview(path, QSize(100, 100));
    // The shape tells the versions apart: the old file is standing and the new one lying. As
    // images they would be 540 x 1080 and 1920 x 960, as previews 50 x 100 and 100 x 50.
    QVERIFY(TestPictures::write(path, QSize(600, 300)));
    manager.reload(path, QSize(100, 100));
    LoaderPools::release(manager, release);
    drain(manager);
    drain(manager);
    // Only the turned picture is announced and kept.
    const auto lying = [](const QSize &size) { return size.width() > size.height(); };
    // One announcement for each kind, although each was asked for twice, by the request and by
    // reload().
    QCOMPARE(images.size(), 1);
    QVERIFY(lying(images.first()));
    QCOMPARE(previews.size(), 1);
    QVERIFY(lying(previews.first()));
    QVERIFY(lying(manager.cachedImage(path).size()));

    // With nothing pending it simply decodes again.
    manager.reload(path, QSize(100, 100));
    drain(manager);
    QTRY_COMPARE_WITH_TIMEOUT(images.size(), 2, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(previews.size(), 2, 10000);
}

void TestImageManager::resultsStandForTheFileAsItIs_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QSize>("before");
    QTest::addColumn<QSize>("after");
    // halves of 400 x 200 become a 200 x 400 gradient, so the sides swap: 434 x 217 turns into 217
    // x 434 for a preview, 1920 x 960 into 540 x 1080 for a picture.
    QTest::newRow("thumbnail, file written again") << Preview << true << QSize(434, 217) << QSize(217, 434);
    QTest::newRow("thumbnail, file renamed over") << Preview << false << QSize(434, 217) << QSize(217, 434);
    QTest::newRow("picture, file written again") << Image << true << QSize(1920, 960) << QSize(540, 1080);
    QTest::newRow("picture, file renamed over") << Image << false << QSize(1920, 960) << QSize(540, 1080);
}

void TestImageManager::resultsStandForTheFileAsItIs()
{
    QFETCH(Kind, kind);
    QFETCH(bool, inPlace);
    QFETCH(QSize, before);
    QFETCH(QSize, after);
    // The row's name is part of the file name, so no row starts from a file that another one has
    // changed.
    const QString path = file(QStringLiteral("changing-%1.png").arg(QTest::currentDataTag()));
    QVERIFY(TestPictures::write(path, TestPictures::halves(QSize(400, 200))));
    ImageManager manager;
    QCOMPARE(load(manager, kind, path).size(), before);
    // Makes sure an entry was there before the change; without it the null result further down
    // would prove nothing.
    QCOMPARE(cached(manager, kind, path).size(), before);

    QVERIFY(change(path, inPlace));
    // The old file's result is none of the new file's.
    QVERIFY(cached(manager, kind, path).isNull());
    QCOMPARE(load(manager, kind, path).size(), after);
    QCOMPARE(cached(manager, kind, path).size(), after);
}

void TestImageManager::aDecodeOfTheFileBeforeIsNotAnnounced_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QSize>("after");
    QTest::newRow("thumbnail") << Preview << QSize(217, 434);
    QTest::newRow("picture") << Image << QSize(540, 1080);
}

void TestImageManager::aDecodeOfTheFileBeforeIsNotAnnounced()
{
    QFETCH(Kind, kind);
    QFETCH(QSize, after);
    const QString path = file(QStringLiteral("rewritten-%1.png").arg(QTest::currentDataTag()));
    QVERIFY(TestPictures::write(path, TestPictures::halves(QSize(400, 200))));
    ImageManager manager;
    QSignalSpy previews(&manager, &ImageManager::previewLoaded);
    QSignalSpy images(&manager, &ImageManager::imageLoaded);
    if (kind == Preview)
        manager.requestPreview(path, QSize(434, 434));
    else
        manager.requestImage(path);
    // Decoded, its result not handed over yet, when the file is written again.
    manager.findChild<QThreadPool *>()->waitForDone();
    // waitForDone() ran no event loop, so the result of the old file is still on its way to this
    // thread when the file changes.
    QVERIFY(change(path, true));
    // The first round delivers the outdated result; the second waits for a decode begun in answer
    // to it. The test makes no second request, so the new picture must come from the manager's own
    // doing.
    drain(manager);
    drain(manager);
    QSignalSpy &announced = kind == Preview ? previews : images;
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.first().first().value<QImage>().size(), after);
    QCOMPARE(cached(manager, kind, path).size(), after);
}

void TestImageManager::destroyingWithTasksPendingIsClean()
{
    int delivered = 0;
    // On the heap, so that the test decides when the manager dies while its tasks are still
    // pending.
    auto *manager = new ImageManager;
    connect(manager, &ImageManager::previewLoaded, this, [&delivered] { ++delivered; });
    for (int i = 0; i < 40; ++i) {
        const QString copy = file(QStringLiteral("copy%1.jpg").arg(i));
        // Links give forty different paths, and so forty tasks, without forty copies of a large
        // photo.
        QVERIFY(QFile::exists(copy) || QFile::link(file("photo.jpg"), copy));
        manager->requestPreview(copy, QSize(434, 434));
    }
    manager->requestImage(file("photo.jpg"));
    manager->requestAnimation(file("wide.gif"));
    // Deleted without draining. Any preview announced from here on would be counted below.
    delete manager;
    // Results of tasks that were running go with the manager's events.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(delivered, 0);
}

void TestImageManager::cashKeepsPicturesByKey()
{
    ImageCash *cash = ImageCash::instance();
    QVERIFY(cash);
    QCOMPARE(cash, qobject_cast<Application *>(qApp)->imageCash());
    QCOMPARE(cash->parent(), qApp);

    // An unknown key gives a valid pointer to a null image, so callers may dereference the result
    // without a check. Unknown keys and missing files share that one object.
    QImage *none = cash->image(QStringLiteral("not_found_image"));
    QVERIFY(none && none->isNull());
    QCOMPARE(cash->image(QStringLiteral("not_found_image")), none);
    QCOMPARE(cash->image(file("missing.png")), none);

    auto *placeholder = new QImage(8, 8, QImage::Format_ARGB32_Premultiplied);
    cash->insert(placeholder, QStringLiteral("not_found_image"));
    QCOMPARE(cash->image(QStringLiteral("not_found_image")), placeholder);
    // Inserting a null pointer leaves the key unknown. It still gives the shared null image, not
    // the placeholder inserted just before under the other key.
    cash->insert(nullptr, QStringLiteral("other"));
    QCOMPARE(cash->image(QStringLiteral("other")), none);

    // A file path works as a key as well: the picture is loaded at its own size, and the same
    // object is returned the second time.
    QImage *loaded = cash->image(file("tiny.png"));
    QCOMPARE(loaded->size(), QSize(100, 50));
    QCOMPARE(cash->image(file("tiny.png")), loaded);
}

// Supplies main(). The application object has to be an Application, as the cast in the last test
// shows.
EDITOR_APPLICATION_TEST_MAIN(TestImageManager)
#include "tst_imagemanager.moc"
