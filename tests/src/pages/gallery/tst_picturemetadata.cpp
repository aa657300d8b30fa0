/*
 * Checks that the metadata of a tagged JPEG survives when an edited picture is encoded anew as
 * JPEG or PNG. Each data row writes a source file, encodes a smaller blue picture in memory and
 * hands both byte arrays to PictureMetadata::carryOverUpright, which changes the second in place.
 * The result is saved to the temporary directory, since the TaggedJpeg readers take a path, and
 * its pixels, tags, sizes and thumbnail are compared.
 */
#include "pages/gallery/picturemetadata.h"

#include "taggedjpeg.h"
#include "testpictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using TaggedJpeg::Encoding;
using TaggedJpeg::Metadata;

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An empty array stands for a failed encoding, so callers must test for it.
QByteArray encoded(const QImage &image, const QByteArray &format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(image) ? bytes : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(TaggedJpeg::Encoding)

// A picture edited and written anew keeps the metadata of the file it came
// from, told of its new pixels.
class TestPictureMetadata : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void carriedOverToNewPixels_data();
    void carriedOverToNewPixels();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestPictureMetadata::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestPictureMetadata::carriedOverToNewPixels_data()
{
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("rgb jpeg") << Encoding::Baseline << QByteArray("jpeg");
    // The written pixels are RGB: a profile for inks would paint them wrong.
    QTest::newRow("cmyk jpeg written as rgb jpeg") << Encoding::Cmyk << QByteArray("jpeg");
    QTest::newRow("cmyk jpeg written as png") << Encoding::Cmyk << QByteArray("png");
}

void TestPictureMetadata::carriedOverToNewPixels()
{
    QFETCH(Encoding, encoding);
    QFETCH(QByteArray, format);
    const QString original = file("camera.jpg");
    Metadata tags = TaggedJpeg::cameraTags();
    // Orientation 6 asks viewers for a quarter turn right. The edited pixels are upright already,
    // so a 6 copied along would turn them again; 1 is expected below.
    tags.orientation = 6;
    if (encoding == Encoding::Cmyk)
        tags.profile = TaggedJpeg::cmykProfile();
    QVERIFY(TaggedJpeg::write(original, TestPictures::halves(QSize(640, 480)), tags, encoding));

    // Edited: cut to a blue strip, upright.
    QImage edited(300, 100, QImage::Format_RGB32);
    edited.fill(Qt::blue);
    QByteArray written = encoded(edited, format);
    QVERIFY(!written.isEmpty());
    // Decoded before the metadata goes in: JPEG may shift the blue slightly, and only a change
    // made by the carrying over should fail the comparison below.
    const QImage pixels = QImage::fromData(written);
    QVERIFY(PictureMetadata::carryOverUpright(contentOf(original), &written));
    const QString path = file("edited." + format);
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(written), qint64(written.size()));
    out.close();

    QCOMPARE(QImage(path), pixels);
    Metadata expected = tags;
    expected.orientation = 1;
    if (encoding == Encoding::Cmyk)
        expected.profile.clear();
    QCOMPARE(TaggedJpeg::read(path), expected);
    QCOMPARE(TaggedJpeg::value(path, "Xmp.tiff.Orientation"), QStringLiteral("1"));
    for (const char *key : {"Exif.Photo.PixelXDimension", "Xmp.tiff.ImageWidth", "Xmp.exif.PixelXDimension"})
        QCOMPARE(TaggedJpeg::value(path, key), QStringLiteral("300"));
    for (const char *key : {"Exif.Photo.PixelYDimension", "Xmp.tiff.ImageLength", "Xmp.exif.PixelYDimension"})
        QCOMPARE(TaggedJpeg::value(path, key), QStringLiteral("100"));
    // Made again from the new pixels, as large as the old one.
    const QImage thumbnail = TaggedJpeg::thumbnail(path);
    // 300 x 100 fitted to a width of 160 gives a height of 53.3, cut to 53. The two points lie
    // near the left and right ends, so a thumbnail still showing the red half would fail.
    QCOMPARE(thumbnail.size(), QSize(160, 53));
    QVERIFY(TestPictures::isBlue(thumbnail.pixelColor(20, 26)));
    QVERIFY(TestPictures::isBlue(thumbnail.pixelColor(140, 26)));
}

QTEST_GUILESS_MAIN(TestPictureMetadata)
#include "tst_picturemetadata.moc"
