// Phone, camera, scanner and web pictures go every way a JPEG goes: listed
// in the gallery, taken from the command line and from drops, decoded
// upright for the editor and sized upright for the viewer and the
// information box.

#include "app/droppedimagefiles.h"
#include "app/imagefilereader.h"
#include "app/startup.h"
#include "pages/gallery/grid/folderlisting.h"
#include "pages/gallery/loader/scaledreader.h"

#include "../pages/gallery/formatpictures.h"
#include "../pages/gallery/testpictures.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

const QSize stored(64, 48);

QString names(const QList<QColor> &colours)
{
    QStringList all;
    for (const QColor &colour : colours)
        all << colour.name();
    return all.join(QLatin1Char(' '));
}

} // namespace

class TestPictureFormats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensAsAJpegDoes_data();
    void opensAsAJpegDoes();
    void turnedOnceAsAJpeg_data();
    void turnedOnceAsAJpeg();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

void TestPictureFormats::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestPictureFormats::opensAsAJpegDoes_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"photo.jpg", "phone.heic", "phone.HEIC", "phone.avif", "web.webp", "scan.tiff",
                             "scan.tif", "new.jxl", "layers.psd", "camera.dng"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestPictureFormats::opensAsAJpegDoes()
{
    QFETCH(QString, name);
    QTemporaryDir folder(m_dir.filePath(QStringLiteral("XXXXXX")));
    const QString path = folder.filePath(name);
    const QImage picture = FormatPictures::quarters(stored);
    QVERIFY(FormatPictures::write(path, picture));

    QCOMPARE(FolderListing::picturePaths(folder.path()), QStringList{path});
    QCOMPARE(firstImageArgument({QStringLiteral("editor"), path}), path);
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(path)});
    QCOMPARE(imageFilesFromMime(&drop), QStringList{path});

    const QImage read = ImageFileReader::read(path);
    QCOMPARE(read.size(), stored);
    QVERIFY(FormatPictures::sameColours(FormatPictures::quarterColours(read), FormatPictures::quarterColours(picture)));
    QCOMPARE(ScaledReader::uprightSize(path), stored);
}

void TestPictureFormats::turnedOnceAsAJpeg_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("exifOrientation");
    for (int orientation = 1; orientation <= 8; ++orientation) {
        QTest::addRow("heic %d", orientation) << "heic" << orientation << orientation;
        QTest::addRow("avif %d", orientation) << "avif" << orientation << 0;
        QTest::addRow("dng %d", orientation) << "dng" << orientation << orientation;
    }
    QTest::newRow("avif 6 with its exif") << "avif" << 6 << 6;
}

// A phone's HEIC or AVIF stores its turn in the container, often with the
// same turn in its EXIF block; a raw file in its TIFF tag. Each is turned
// once, as a JPEG with that EXIF orientation is, and sized as it is shown.
void TestPictureFormats::turnedOnceAsAJpeg()
{
    QFETCH(QString, suffix);
    QFETCH(int, orientation);
    QFETCH(int, exifOrientation);
    const QImage picture = FormatPictures::quarters(stored);
    const QString jpeg = file(QStringLiteral("turn%1.jpg").arg(orientation));
    QVERIFY(TestPictures::writeOrientedJpeg(jpeg, picture, orientation));
    const QImage expected = ImageFileReader::read(jpeg);
    QCOMPARE(expected.size(), orientation > 4 ? stored.transposed() : stored);

    const QString path = file(QStringLiteral("turn%1-%2.%3").arg(orientation).arg(exifOrientation).arg(suffix));
    QVERIFY(suffix == QLatin1String("dng") ? FormatPictures::writeDng(path, picture, orientation)
                                            : FormatPictures::writeHeif(path, picture, orientation, exifOrientation));
    const QImage read = ImageFileReader::read(path);
    QCOMPARE(read.size(), expected.size());
    QVERIFY2(FormatPictures::sameColours(FormatPictures::quarterColours(read),
                                         FormatPictures::quarterColours(expected)),
             qPrintable(names(FormatPictures::quarterColours(read))));
    QCOMPARE(ScaledReader::uprightSize(path), expected.size());
}

QTEST_MAIN(TestPictureFormats)
#include "tst_pictureformats.moc"
