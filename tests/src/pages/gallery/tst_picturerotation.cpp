#include "pages/gallery/picturerotation.h"

#include "taggedjpeg.h"
#include "testpictures.h"

#include "../../filesizelimit.h"

#include <QCryptographicHash>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using TaggedJpeg::Metadata;

QImage readUpright(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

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
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

QColor leftColour(const QImage &image)
{
    return image.pixelColor(image.width() / 4, image.height() / 2);
}

QColor rightColour(const QImage &image)
{
    return image.pixelColor(image.width() * 3 / 4, image.height() / 2);
}

} // namespace

class TestPictureRotation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void quarterTurns_data();
    void quarterTurns();
    void metadataStays_data();
    void metadataStays();
    void fourRightsGiveTheOriginal();
    void storedOrientationIsTurnedToo();
    void failuresLeaveTheFileUntouched_data();
    void failuresLeaveTheFileUntouched();
    void fullDiskLeavesTheFileUntouched();
    void turnKeepsTheFileMode_data();
    void turnKeepsTheFileMode();
    void rotatableFormats_data();
    void rotatableFormats();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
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
    QCOMPARE(TestPictures::isRed(TestPictures::upperColour(turned)), redOnTop);
    QCOMPARE(TestPictures::isBlue(TestPictures::lowerColour(turned)), redOnTop);
    // Written beside the picture and renamed over it: nothing else is left.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"turn.jpg"});
}

void TestPictureRotation::metadataStays_data()
{
    QTest::addColumn<QSize>("size");
    // The coded blocks of 16 x 16 pixels fill the picture: turned without loss.
    QTest::newRow("whole blocks") << QSize(640, 480);
    // The bottom row of blocks is cut: encoded again.
    QTest::newRow("partial blocks") << QSize(650, 490);
}

void TestPictureRotation::metadataStays()
{
    QFETCH(QSize, size);
    const QString path = file("tagged.jpg");
    QVERIFY(TaggedJpeg::write(path, TestPictures::halves(size), TaggedJpeg::cameraTags()));
    QCOMPARE(TaggedJpeg::read(path), TaggedJpeg::cameraTags());

    QVERIFY(PictureRotation::rotateFile(path, QImageIOHandler::TransformationRotate90));
    const QImage turned = readUpright(path);
    QCOMPARE(turned.size(), size.transposed());
    QVERIFY(TestPictures::isRed(TestPictures::upperColour(turned)));
    QCOMPARE(TaggedJpeg::read(path), TaggedJpeg::cameraTags());
}

void TestPictureRotation::fourRightsGiveTheOriginal()
{
    const QString path = file("four.jpg");
    QVERIFY(TestPictures::write(path, TestPictures::gradient(QSize(640, 480), 20), 90));
    const QImage before = readUpright(path);
    for (int i = 0; i < 4; ++i)
        QVERIFY(PictureRotation::rotateFile(path, QImageIOHandler::TransformationRotate90));
    // Not one pixel lost to encoding the picture again.
    QCOMPARE(readUpright(path), before);
}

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
    // The file holds the turned pixels, and its orientation says so.
    QCOMPARE(QImageReader(path).read().size(), QSize(640, 480));
    QCOMPARE(TaggedJpeg::read(path), TaggedJpeg::cameraTags());
}

void TestPictureRotation::failuresLeaveTheFileUntouched_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not a picture") << "broken.jpg" << QByteArray("not a picture at all");
    QTest::newRow("truncated picture") << "truncated.png" << QByteArray();
    QTest::newRow("format without a writer") << "still.gif" << QByteArray();
}

void TestPictureRotation::failuresLeaveTheFileUntouched()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString path = file(name);
    if (name.endsWith(".gif")) {
        QVERIFY(TestPictures::writeGif(path, QSize(30, 20), {Qt::red}, {10}));
    } else if (content.isEmpty()) {
        QVERIFY(TestPictures::write(path, QSize(60, 40)));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(file.size() / 3));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QByteArray before = digest(path);
    QVERIFY(!PictureRotation::rotateFile(path, QImageIOHandler::TransformationRotate90));
    QCOMPARE(digest(path), before);
    QCOMPARE(QDir(m_dir.path()).entryList({name + "*"}, QDir::Files | QDir::Hidden), QStringList{name});
    QFile::remove(path);
}

void TestPictureRotation::fullDiskLeavesTheFileUntouched()
{
    // Small enough that all of the turned file waits in QFileDevice's buffer
    // of 16 KB: only its last flush meets the full disk.
    const QString path = file("small.jpg");
    QVERIFY(TaggedJpeg::write(path, TestPictures::halves(QSize(160, 120)), TaggedJpeg::cameraTags()));
    const qint64 size = QFileInfo(path).size();
    QVERIFY2(size < 16384, qPrintable(QString::number(size)));
    const QByteArray before = digest(path);
    {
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
    const bool writable = (mode & 0200) || geteuid() == 0;

    QCOMPARE(PictureRotation::rotateFile(path, QImageIOHandler::TransformationRotate90), writable);
    QCOMPARE(QImageReader(path).size(), writable ? QSize(120, 160) : QSize(160, 120));
    if (!writable)
        QCOMPARE(digest(path), before);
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
    QCOMPARE(PictureRotation::canRotate(file(name)), rotatable);
}

QTEST_GUILESS_MAIN(TestPictureRotation)
#include "tst_picturerotation.moc"
