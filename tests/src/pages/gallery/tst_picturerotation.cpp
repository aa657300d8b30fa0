/*
 * Checks that PictureRotation::rotateFile turns picture files by a quarter without losing pixels,
 * metadata, compactness or file mode, and leaves a file alone when it fails. The tests write a
 * picture into one shared temporary directory, turn it in place and read it back. Most look at it
 * through readUpright, which applies the orientation tag, so the same check holds whether the
 * stored pixels or only the tag were turned. A picture with a red left and a blue right half tells
 * the direction, and separate checks on the stored size and tags tell which way was taken.
 */
#include "pages/gallery/picturerotation.h"

#include "taggedjpeg.h"
#include "testpictures.h"

#include "../../childrun.h"
#include "../../filesizelimit.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using TaggedJpeg::Encoding;
using TaggedJpeg::Metadata;

// Gives a null image when the file cannot be decoded; its size then fails the callers'
// comparisons.
QImage readUpright(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

// A file that cannot be opened gives the digest of no bytes, so a picture that vanished also fails
// a comparison with its earlier digest.
QByteArray digest(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
}

// The file's permission bits, as chmod sets them.
mode_t modeOf(const QString &path)
{
    struct stat status;
    // The mask drops the file type from st_mode and keeps the permission bits with setuid, setgid
    // and sticky. A failed stat gives 0, which is none of the modes tested.
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Samples the middle of the left half, far from the border where JPEG mixes the two colours: (75,
// 100) in a picture of 300 x 200.
QColor leftColour(const QImage &image)
{
    return image.pixelColor(image.width() / 4, image.height() / 2);
}

QColor rightColour(const QImage &image)
{
    return image.pixelColor(image.width() * 3 / 4, image.height() / 2);
}

qint64 sizeOf(const QString &path)
{
    return QFileInfo(path).size();
}

// The thumbnail as viewers show it: turned by the picture's orientation.
QImage shownThumbnail(const QString &path)
{
    const QImage stored = TaggedJpeg::thumbnail(path);
    // A missing tag reads as an empty string, which toInt() makes 0, so the thumbnail is shown as
    // stored. Mirrored orientations also end there, so this fits only pictures that are turned,
    // not flipped.
    switch (TaggedJpeg::value(path, "Exif.Image.Orientation").toInt()) {
    case 3:
        return stored.transformed(QTransform().rotate(180));
    case 6:
        return stored.transformed(QTransform().rotate(90));
    case 8:
        return stored.transformed(QTransform().rotate(270));
    default:
        return stored;
    }
}

// The width is made a double first, or the division would drop the fraction. The height must not
// be 0, so callers rule out a null image before.
double aspect(const QSize &size)
{
    return double(size.width()) / size.height();
}

// The colours at the centres of the quarters: how the red and blue halves lie.
QString halvesOf(const QImage &image)
{
    QStringList names;
    // The order is top left, top right, bottom left, bottom right. Red on the left reads "red blue
    // red blue", and after a right turn "red red blue blue".
    for (const QPointF &at : {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75)}) {
        const QColor colour = image.pixelColor(int(image.width() * at.x()), int(image.height() * at.y()));
        names << (TestPictures::isRed(colour) ? "red" : TestPictures::isBlue(colour) ? "blue" : "other");
    }
    return names.join(' ');
}

} // namespace

Q_DECLARE_METATYPE(TaggedJpeg::Encoding)

class TestPictureRotation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs the slots in the order declared. This one must stay ahead of the tests that
    // leave pictures behind, as it demands that its own file is the only one in the directory.
    void quarterTurns_data();
    void quarterTurns();
    void keepsTheFormatOfItsContent_data();
    void keepsTheFormatOfItsContent();
    void metadataAgreesWithThePicture_data();
    void metadataAgreesWithThePicture();
    void fourRightsGiveTheOriginal_data();
    void fourRightsGiveTheOriginal();
    void turnKeepsTheCodingOptimal();
    void randomTurnsLoseNothing_data();
    void randomTurnsLoseNothing();
    void storedOrientationIsTurnedToo();
    void jpegWithoutExifGetsAnOrientation();
    void failuresLeaveTheFileUntouched_data();
    void failuresLeaveTheFileUntouched();
    void fullDiskLeavesTheFileUntouched();
    void turnKeepsTheFileMode_data();
    void turnKeepsTheFileMode();
    void rotatableFormats_data();
    void rotatableFormats();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Created with the test object, below the home directory, and removed with it. QTemporaryDir
    // puts random letters in place of the XXXXXX.
    QTemporaryDir m_dir{QDir::homePath() + QStringLiteral("/pictures-XXXXXX")};
};

void TestPictureRotation::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestPictureRotation::quarterTurns_data()
{
    QTest::addColumn<int>("transformation");
    QTest::addColumn<bool>("redOnTop");
    // Left half red: a right turn brings it to the top, a left turn to the bottom.
    QTest::newRow("right") << int(QImageIOHandler::TransformationRotate90) << true;
    // Qt counts the angle clockwise, so 270 degrees is a quarter turn left.
    QTest::newRow("left") << int(QImageIOHandler::TransformationRotate270) << false;
}

void TestPictureRotation::quarterTurns()
{
    QFETCH(int, transformation);
    QFETCH(bool, redOnTop);
    const QString path = file("turn.jpg");
    QVERIFY(TestPictures::write(path, QSize(300, 200)));
    QVERIFY(PictureRotation::rotateFile(path, QImageIOHandler::Transformation(transformation)));
    const QImage turned = readUpright(path);
    QCOMPARE(turned.size(), QSize(200, 300));
    // For the right turn, red must be on top and blue below. For the left turn redOnTop is false,
    // and the two lines demand that the top is not red and the bottom not blue.
    QCOMPARE(TestPictures::isRed(TestPictures::upperColour(turned)), redOnTop);
    QCOMPARE(TestPictures::isBlue(TestPictures::lowerColour(turned)), redOnTop);
    // Written beside the picture and renamed over it: nothing else is left.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"turn.jpg"});
}

void TestPictureRotation::keepsTheFormatOfItsContent_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png with transparency") << QByteArray("png");
    QTest::newRow("bmp") << QByteArray("bmp");
}

void TestPictureRotation::keepsTheFormatOfItsContent()
{
    QFETCH(QByteArray, format);
    // Named as a JPEG, as files saved by a careless program or renamed by hand are.
    const QString path = file("misnamed.jpg");
    // Only the PNG row gets half transparent pixels; the BMP row stays opaque and must read back
    // an alpha of 255.
    const bool alpha = format == "png";
    QImage picture = TestPictures::halves(QSize(300, 200)).convertToFormat(QImage::Format_ARGB32);
    if (alpha) {
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixelColor(x, y, [](QColor c) { c.setAlpha(128); return c; }(picture.pixelColor(x, y)));
        }
    }
    // The format given here overrules the suffix, so the content is PNG or BMP under a JPEG name.
    QVERIFY(picture.save(path, format));

    QVERIFY(PictureRotation::rotateFile(path, QImageIOHandler::TransformationRotate90));
    // The reader turns to the content when the suffix does not fit, so this tells how the turned
    // file is coded, not how it is named.
    QCOMPARE(QImageReader(path).format(), format);
    const QImage turned = readUpright(path);
    QCOMPARE(turned.size(), QSize(200, 300));
    QCOMPARE(halvesOf(turned), QStringLiteral("red red blue blue"));
    // The point (100, 75) is the centre of the upper, red half of 200 x 300. PNG keeps alpha
    // without loss, so 128 must come back exactly.
    QCOMPARE(turned.pixelColor(100, 75).alpha(), alpha ? 128 : 255);
}

void TestPictureRotation::metadataAgreesWithThePicture_data()
{
    // The sizes decide which way a turn can go. 640 x 480 is 40 x 30 blocks of 16 pixels, while
    // 650 x 490 leaves 10 pixels over on both sides and 896 x 600 leaves 8 at the bottom. JPEG
    // allows cut blocks only at the right and bottom edges, but a right turn would bring the
    // bottom row to the left edge.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<int>("orientation"); // 0: no tag
    // Without an orientation tag, and its coded blocks of 16 x 16 pixels fill
    // the picture: the blocks are turned.
    QTest::newRow("whole blocks") << QSize(640, 480) << Encoding::Baseline << 0;
    QTest::newRow("progressive, whole blocks") << QSize(640, 480) << Encoding::Progressive << 0;
    // Blocks of 8 x 8 pixels: no chroma is subsampled.
    QTest::newRow("cmyk, whole blocks") << QSize(640, 480) << Encoding::Cmyk << 0;
    // The bottom row of blocks is cut: turned by an orientation tag it gets.
    QTest::newRow("partial blocks") << QSize(650, 490) << Encoding::Baseline << 0;
    // With a tag: turned by it.
    QTest::newRow("camera photo") << QSize(896, 600) << Encoding::Baseline << 1;
    QTest::newRow("camera photo, whole blocks") << QSize(640, 480) << Encoding::Baseline << 1;
    QTest::newRow("progressive camera photo") << QSize(896, 600) << Encoding::Progressive << 1;
    QTest::newRow("stored sideways, whole blocks") << QSize(640, 480) << Encoding::Baseline << 6;
    QTest::newRow("stored sideways, partial blocks") << QSize(650, 490) << Encoding::Baseline << 6;
    QTest::newRow("cmyk, partial blocks") << QSize(650, 490) << Encoding::Cmyk << 1;
}

void TestPictureRotation::metadataAgreesWithThePicture()
{
    QFETCH(QSize, size);
    QFETCH(Encoding, encoding);
    QFETCH(int, orientation);
    const QString path = file("tagged.jpg");
    Metadata tags = TaggedJpeg::cameraTags();
    tags.orientation = orientation;
    if (encoding == Encoding::Cmyk)
        tags.profile = TaggedJpeg::cmykProfile();
    QVERIFY(TaggedJpeg::write(path, TestPictures::halves(size), tags, encoding));
    // Makes sure the tags were written as meant, so that a difference found later comes from the
    // turn.
    QCOMPARE(TaggedJpeg::read(path), tags);
    // Taken from the file before it is turned, with its orientation applied: 640 x 480 stored with
    // orientation 6 shows as 480 x 640, and so is expected as 640 x 480 after the turn.
    const QImage expected = readUpright(path).transformed(QTransform().rotate(90));

    QVERIFY(PictureRotation::rotateFile(path, QImageIOHandler::TransformationRotate90));
    const QImage turned = readUpright(path);
    QCOMPARE(turned.size(), expected.size());
    QCOMPARE(halvesOf(turned), halvesOf(expected));
    Metadata kept = TaggedJpeg::read(path);
    // The orientation may rightly change, so it is set back before comparing; every other field
    // must be as written.
    kept.orientation = tags.orientation;
    QCOMPARE(kept, tags);

    // Sizes and orientations tell of the pixels stored.
    const QSize stored = QImageReader(path).size();
    const QString width = QString::number(stored.width());
    const QString height = QString::number(stored.height());
    QCOMPARE(TaggedJpeg::value(path, "Exif.Photo.PixelXDimension"), width);
    QCOMPARE(TaggedJpeg::value(path, "Exif.Photo.PixelYDimension"), height);
    QCOMPARE(TaggedJpeg::value(path, "Xmp.tiff.ImageWidth"), width);
    QCOMPARE(TaggedJpeg::value(path, "Xmp.tiff.ImageLength"), height);
    QCOMPARE(TaggedJpeg::value(path, "Xmp.exif.PixelXDimension"), width);
    QCOMPARE(TaggedJpeg::value(path, "Xmp.exif.PixelYDimension"), height);
    const QString xmpOrientation = TaggedJpeg::value(path, "Xmp.tiff.Orientation");
    // The XMP orientation may be missing, but where there is one it must agree with Exif, or
    // viewers would show the picture differently depending on which they read.
    if (!xmpOrientation.isEmpty())
        QCOMPARE(xmpOrientation, TaggedJpeg::value(path, "Exif.Image.Orientation"));

    // The thumbnail shows the picture as the picture shows.
    const QImage thumbnail = shownThumbnail(path);
    QVERIFY(!thumbnail.isNull());
    // Whole pixels rarely meet the ratio exactly: 600 x 896 is 0.670, and a thumbnail of 107 x 160
    // is 0.669. One left lying on its side would give about 1.49, far beyond the tolerance.
    QVERIFY2(qAbs(aspect(thumbnail.size()) - aspect(turned.size())) < 0.05,
             qPrintable(QStringLiteral("thumbnail %1 x %2").arg(thumbnail.width()).arg(thumbnail.height())));
    QCOMPARE(halvesOf(thumbnail), halvesOf(turned));

    // The profile describes the pixels as they are stored.
    QCOMPARE(TaggedJpeg::pixelModel(path), encoding == Encoding::Cmyk ? QStringLiteral("CMYK") : QStringLiteral("RGB"));
    // Profile and pixels must name the same colour model: a turn that stored CMYK pixels as RGB
    // but kept the ink profile would fail here.
    QCOMPARE(TaggedJpeg::profileModel(kept.profile), TaggedJpeg::pixelModel(path));
}

void TestPictureRotation::fourRightsGiveTheOriginal_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<int>("orientation"); // 0: no tag, -1: no metadata at all
    QTest::newRow("whole blocks") << QSize(640, 480) << Encoding::Baseline << 0;
    QTest::newRow("progressive, whole blocks") << QSize(640, 480) << Encoding::Progressive << 0;
    QTest::newRow("cmyk, whole blocks") << QSize(640, 480) << Encoding::Cmyk << 0;
    QTest::newRow("camera photo, partial blocks") << QSize(896, 600) << Encoding::Baseline << 1;
    QTest::newRow("camera photo, whole blocks") << QSize(640, 480) << Encoding::Baseline << 1;
    QTest::newRow("camera portrait") << QSize(640, 480) << Encoding::Baseline << 6;
    QTest::newRow("partial blocks on both sides") << QSize(651, 487) << Encoding::Baseline << 1;
    QTest::newRow("progressive, partial blocks") << QSize(896, 600) << Encoding::Progressive << 1;
    QTest::newRow("cmyk, partial blocks") << QSize(650, 490) << Encoding::Cmyk << 1;
    QTest::newRow("no metadata, whole blocks") << QSize(640, 480) << Encoding::Baseline << -1;
    QTest::newRow("no metadata, partial blocks") << QSize(650, 490) << Encoding::Baseline << -1;
}

void TestPictureRotation::fourRightsGiveTheOriginal()
{
    QFETCH(QSize, size);
    QFETCH(Encoding, encoding);
    QFETCH(int, orientation);
    const QString path = file("four.jpg");
    const QImage picture = TestPictures::gradient(size, 20);
    Metadata tags = TaggedJpeg::cameraTags();
    tags.orientation = orientation;
    // With -1 the tags are neither written nor compared at the end; the picture is written without
    // them, so that the turns start from a file with no metadata.
    if (orientation >= 0)
        QVERIFY(TaggedJpeg::write(path, picture, tags, encoding));
    else
        QVERIFY(TestPictures::write(path, picture, 90));
    const QImage before = readUpright(path);
    const qint64 bytes = sizeOf(path);
    for (int i = 0; i < 4; ++i) {
        QVERIFY(PictureRotation::rotateFile(path, QImageIOHandler::TransformationRotate90));
        // After the first and third turn (i is 0 and 2) the sides are swapped, after the second
        // and fourth they are as before.
        QCOMPARE(readUpright(path).size(), i % 2 ? before.size() : before.size().transposed());
        // The blocks are written again at most, never made larger by encoding the picture again;
        // the thumbnail made again may differ a little.
        QVERIFY2(sizeOf(path) <= bytes + bytes / 50 + 1024,
                 qPrintable(QStringLiteral("turn %1: %2 bytes, %3 before").arg(i + 1).arg(sizeOf(path)).arg(bytes)));
    }
    // Not one pixel lost.
    QCOMPARE(readUpright(path), before);
    // Here the orientation counts too. Right turns lead from 6 over 3, 8 and 1 back to 6, and a
    // file that began without the tag must end without it.
    if (orientation >= 0)
        QCOMPARE(TaggedJpeg::read(path), tags);
}

// A photo whose encoder made Huffman tables for its blocks: turned, its file
// grows no more than the tables made anew for the moved blocks allow.
void TestPictureRotation::turnKeepsTheCodingOptimal()
{
    QImage photo(QSize(1024, 768), QImage::Format_RGB32);
    // The fixed seed repeats the same photo on each run. The noise of 0 to 23 gives the blocks
    // fine detail to code, and the remainder by 256 keeps each channel in range: 255 + 23 wraps to
    // 22.
    QRandomGenerator random(7);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb((x / 4 + random.bounded(24)) % 256, (y / 3 + random.bounded(24)) % 256,
                                      ((x + y) / 8 + random.bounded(24)) % 256));
    const QString path = file("optimised.jpg");
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    // Has the encoder fit its Huffman tables to this photo. Both sides are multiples of 16, so
    // whole blocks can be moved, and coding them with general tables instead would make the file
    // larger.
    writer.setOptimizedWrite(true);
    QVERIFY(writer.write(photo));
    const qint64 bytes = sizeOf(path);
    QVERIFY(PictureRotation::rotateFile(path, QImageIOHandler::TransformationRotate90));
    QCOMPARE(readUpright(path).size(), QSize(768, 1024));
    // Half a percent of growth is allowed: 2,000 bytes for a file of 400,000.
    QVERIFY2(sizeOf(path) <= bytes + bytes / 200,
             qPrintable(QStringLiteral("%1 bytes, %2 before").arg(sizeOf(path)).arg(bytes)));
}

void TestPictureRotation::randomTurnsLoseNothing_data()
{
    QTest::addColumn<quint32>("seed");
    // The seeds are fixed, so a walk that fails can be repeated by running the row that bears its
    // seed.
    for (quint32 seed = 1; seed <= 12; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

// Turns by the blocks and by the tag mix on one file: whatever the size, the
// stored orientation and the turns, it shows turned as asked and loses no pixel.
void TestPictureRotation::randomTurnsLoseNothing()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    // Covers each way of cutting blocks of 16 pixels: none, only at the bottom (896 x 600 and 640
    // x 490), only at the right (651 x 480), and at both edges (650 x 490).
    const QList<QSize> sizes = {QSize(640, 480), QSize(896, 600), QSize(650, 490), QSize(640, 490), QSize(651, 480)};
    const QSize size = sizes.at(random.bounded(sizes.size()));
    Metadata tags = TaggedJpeg::cameraTags();
    // The upper bound is excluded, so this gives 0 to 8 and takes in the mirrored orientations 2,
    // 4, 5 and 7.
    tags.orientation = random.bounded(0, 9); // 0: no tag
    const QString path = file("walk.jpg");
    QVERIFY(TaggedJpeg::write(path, TestPictures::halves(size), tags));
    const QImage before = readUpright(path);
    const qint64 bytes = sizeOf(path);
    // Collects the start and each turn, so that a failure message tells the whole way to it.
    QString walk = QStringLiteral("seed %1, %2 x %3, orientation %4:")
                       .arg(seed)
                       .arg(size.width())
                       .arg(size.height())
                       .arg(tags.orientation);
    int quarters = 0;
    for (int step = 0; step < 8; ++step) {
        const bool right = random.bounded(2);
        walk += right ? " right" : " left";
        QVERIFY2(PictureRotation::rotateFile(path, right ? QImageIOHandler::TransformationRotate90
                                                         : QImageIOHandler::TransformationRotate270),
                 qPrintable(walk));
        // A left turn counts as three right ones, which keeps the sum from going below 0: left
        // from 0 gives 3, and a right turn from there gives 0 again.
        quarters = (quarters + (right ? 1 : 3)) % 4;
        const QImage shown = readUpright(path);
        // Turned from the first picture, not from the last step, so that an error in one step
        // cannot become the measure for the next.
        const QImage expected = before.transformed(QTransform().rotate(90 * quarters));
        QVERIFY2(shown.size() == expected.size() && halvesOf(shown) == halvesOf(expected), qPrintable(walk));
        // Whenever the turns add up to whole rounds, not just after the last step, the picture
        // must be the first one pixel for pixel.
        if (quarters == 0)
            QVERIFY2(shown == before, qPrintable(walk));
        QVERIFY2(sizeOf(path) <= bytes + bytes / 50 + 1024, qPrintable(walk));
        const QString xmpOrientation = TaggedJpeg::value(path, "Xmp.tiff.Orientation");
        QVERIFY2(xmpOrientation.isEmpty() || xmpOrientation == TaggedJpeg::value(path, "Exif.Image.Orientation"),
                 qPrintable(walk));
    }
}

// A second quarter turn on top of the stored one brings red from the top to the right, so
// orientation 6 becomes 3 and the shown size goes from 480 x 640 to 640 x 480.
void TestPictureRotation::storedOrientationIsTurnedToo()
{
    // Stored 640 x 480 with orientation 6: shown 480 x 640, red on top.
    const QString path = file("exif6.jpg");
    Metadata tags = TaggedJpeg::cameraTags();
    tags.orientation = 6;
    QVERIFY(TaggedJpeg::write(path, TestPictures::halves(QSize(640, 480)), tags));
    QVERIFY(TestPictures::isRed(TestPictures::upperColour(readUpright(path))));

    QVERIFY(PictureRotation::rotateFile(path, QImageIOHandler::TransformationRotate90));
    const QImage turned = readUpright(path);
    QCOMPARE(turned.size(), QSize(640, 480));
    QVERIFY(TestPictures::isBlue(leftColour(turned)));
    QVERIFY(TestPictures::isRed(rightColour(turned)));
    // The stored pixels stay; the orientation turns them half round.
    QCOMPARE(QImageReader(path).read().size(), QSize(640, 480));
    // The stored size would be the same had the pixels been turned half round; the 3 in the tags
    // shows that the orientation did it.
    tags.orientation = 3;
    QCOMPARE(TaggedJpeg::read(path), tags);
}

void TestPictureRotation::jpegWithoutExifGetsAnOrientation()
{
    const QString path = file("plain.jpg");
    QVERIFY(TestPictures::write(path, QSize(650, 490)));
    // The writer must not add a tag of its own, or the 8 found below would not prove that the turn
    // made one.
    QVERIFY(TaggedJpeg::value(path, "Exif.Image.Orientation").isEmpty());
    QVERIFY(PictureRotation::rotateFile(path, QImageIOHandler::TransformationRotate270));
    QCOMPARE(TaggedJpeg::value(path, "Exif.Image.Orientation"), QStringLiteral("8"));
    // 650 x 490 has cut blocks, so the stored size stays and the new tag alone turns the picture.
    // A left turn takes the red half to the bottom.
    QCOMPARE(QImageReader(path).size(), QSize(650, 490));
    const QImage turned = readUpright(path);
    QCOMPARE(turned.size(), QSize(490, 650));
    QCOMPARE(halvesOf(turned), QStringLiteral("blue blue red red"));
}

void TestPictureRotation::failuresLeaveTheFileUntouched_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not a picture") << "broken.jpg" << QByteArray("not a picture at all");
    // Empty content tells the test to make a real picture itself; the name then decides between a
    // GIF and a truncated file.
    QTest::newRow("truncated picture") << "truncated.png" << QByteArray();
    QTest::newRow("format without a writer") << "still.gif" << QByteArray();
    // Turned as a JPEG it would no longer move.
    QTest::newRow("format without a writer, named as a JPEG") << "moving.jpg" << QByteArray();
}

void TestPictureRotation::failuresLeaveTheFileUntouched()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString path = file(name);
    if (name.endsWith(".gif") || name == "moving.jpg") {
        // Also used for moving.jpg, which thus holds GIF content under a JPEG name.
        QVERIFY(TestPictures::writeGif(path, QSize(30, 20), {Qt::red}, {10}));
    } else if (content.isEmpty()) {
        QVERIFY(TestPictures::write(path, QSize(60, 40)));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The first third keeps the PNG signature, so the file is still recognised and fails only
        // when its pixels are read.
        QVERIFY(file.resize(file.size() / 3));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QByteArray before = digest(path);
    // Failure must be reported, not just survived: a result of true with the file unchanged would
    // fail here.
    QVERIFY(!PictureRotation::rotateFile(path, QImageIOHandler::TransformationRotate90));
    QCOMPARE(digest(path), before);
    // Hidden files are listed too, so a temporary file left under the picture's name with
    // something added would be found.
    QCOMPARE(QDir(m_dir.path()).entryList({name + "*"}, QDir::Files | QDir::Hidden), QStringList{name});
    QFile::remove(path);
}

void TestPictureRotation::fullDiskLeavesTheFileUntouched()
{
    // The parent process only starts the child and shows its output if it fails; all that follows
    // runs in the child. A limit on file size holds for a whole process and would otherwise reach
    // the other tests.
    if (!ChildRun::inChild()) {
        QByteArray output;
        QVERIFY2(ChildRun::passesInChild(&output), output.constData());
        return;
    }
    // Small enough that all of the turned file waits in QFileDevice's buffer
    // of 16 KB: only its last flush meets the full disk.
    const QString path = file("small.jpg");
    QVERIFY(TaggedJpeg::write(path, TestPictures::halves(QSize(160, 120)), TaggedJpeg::cameraTags()));
    const qint64 size = QFileInfo(path).size();
    QVERIFY2(size < 16384, qPrintable(QString::number(size)));
    const QByteArray before = digest(path);
    {
        // Half the picture's size is too little for the turned file, which is about as large as
        // the first: of 8,000 bytes only 4,000 could be written. The inner block ends the limit
        // before the file is checked.
        FileSizeLimit limit(rlim_t(size / 2));
        QVERIFY(limit.isActive());
        QVERIFY(!PictureRotation::rotateFile(path, QImageIOHandler::TransformationRotate90));
    }
    QCOMPARE(digest(path), before);
    QCOMPARE(QDir(m_dir.path()).entryList({"small.jpg*"}, QDir::Files | QDir::Hidden), QStringList{"small.jpg"});
    QFile::remove(path);
}

void TestPictureRotation::turnKeepsTheFileMode_data()
{
    // A new file commonly gets 0644 from a umask of 022, so that row alone would prove little; the
    // others show that the mode is taken from the old file.
    QTest::addColumn<int>("mode");
    QTest::newRow("0644") << 0644;
    QTest::newRow("0640") << 0640;
    QTest::newRow("0604") << 0604;
    // Writable to root alone, which the tests run as on CI.
    QTest::newRow("read-only") << 0444;
}

void TestPictureRotation::turnKeepsTheFileMode()
{
    QFETCH(int, mode);
    const QString path = file("mode.jpg");
    QVERIFY(TestPictures::write(path, QSize(160, 120)));
    QCOMPARE(chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    const QByteArray before = digest(path);
    // 0444 lacks the owner's write bit 0200, so only root may turn that file. Renaming over a
    // picture needs just a writable directory, so for other users the refusal must come from
    // looking at the file's own mode.
    const bool writable = (mode & 0200) || geteuid() == 0;

    QCOMPARE(PictureRotation::rotateFile(path, QImageIOHandler::TransformationRotate90), writable);
    QCOMPARE(readUpright(path).size(), writable ? QSize(120, 160) : QSize(160, 120));
    if (!writable)
        QCOMPARE(digest(path), before);
    // Holds whether the file was turned or refused: even root's turn of a read-only picture must
    // leave it at 0444.
    QCOMPARE(int(modeOf(path)), mode);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(path);
}

void TestPictureRotation::rotatableFormats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("rotatable");
    QTest::newRow("jpg") << "a.jpg" << true;
    QTest::newRow("jpeg") << "a.jpeg" << true;
    QTest::newRow("png") << "a.png" << false;
    QTest::newRow("gif") << "a.gif" << false;
    QTest::newRow("no suffix") << "a" << false;
}

void TestPictureRotation::rotatableFormats()
{
    QFETCH(QString, name);
    QFETCH(bool, rotatable);
    // No file of these names is created, so the answer must come from the name alone. rotateFile
    // instead goes by the content, and turns a PNG that is named as a JPEG.
    QCOMPARE(PictureRotation::canRotate(file(name)), rotatable);
}

// QImage and its readers need no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestPictureRotation)
#include "tst_picturerotation.moc"
