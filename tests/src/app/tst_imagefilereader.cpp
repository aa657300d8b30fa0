#include "app/imagefilereader.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Colour blocks with a gradient: the decoder's way of upsampling and its
// transform show in every block's edges.
QImage colourful(const QSize &size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, ((x / 9 + y / 9) % 2) * 200 + y % 50, (x + y * 3) % 256));
    }
    return image.convertToFormat(format);
}

QByteArray jpegOf(const QImage &image, const QString &comment = QString())
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    if (!comment.isEmpty())
        writer.setText(QStringLiteral("Description"), comment);
    writer.write(image);
    return bytes;
}

// An Exif block with only the orientation tag, put after the file's start.
QByteArray withOrientation(const QByteArray &jpeg, quint16 orientation)
{
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\0", 2);                            // one entry
    tiff += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8);          // orientation, SHORT, one
    tiff += char(orientation & 0xFF);
    tiff += char(orientation >> 8);
    tiff += QByteArray("\0\0\0\0\0\0", 6);                      // padding, no next IFD
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    const int length = body.size() + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += body;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace

class TestImageFileReader : public QObject
{
    Q_OBJECT
private slots:
    void jpegAsQtReadsIt_data();
    void jpegAsQtReadsIt();
};

void TestImageFileReader::jpegAsQtReadsIt_data()
{
    QTest::addColumn<QByteArray>("file");
    const QImage picture = colourful(QSize(203, 151));
    QImage dense = picture;
    dense.setDotsPerMeterX(11811);
    dense.setDotsPerMeterY(5906);
    QTest::newRow("colour") << jpegOf(picture);
    QTest::newRow("density") << jpegOf(dense);
    QTest::newRow("comment") << jpegOf(picture, QStringLiteral("harbour"));
    QTest::newRow("grey") << jpegOf(colourful(QSize(64, 48), QImage::Format_Grayscale8));
    QTest::newRow("turned") << withOrientation(jpegOf(picture), 6);
    QTest::newRow("upright tag") << withOrientation(jpegOf(picture), 1);
}

// Whichever way a JPEG is decoded, the picture is the one Qt's reader gives:
// its pixels, format, density, text, and the turn its tag asks for.
void TestImageFileReader::jpegAsQtReadsIt()
{
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(file), qint64(file.size()));
    out.close();

    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage expected = reader.read();
    QVERIFY(!expected.isNull());
    const QImage got = ImageFileReader::read(path);
    QCOMPARE(got.size(), expected.size());
    QCOMPARE(got.format(), expected.format());
    QVERIFY(got == expected);
    QCOMPARE(got.dotsPerMeterX(), expected.dotsPerMeterX());
    QCOMPARE(got.dotsPerMeterY(), expected.dotsPerMeterY());
    QCOMPARE(got.textKeys(), expected.textKeys());
    QVERIFY(got.colorSpace() == expected.colorSpace());
}

QTEST_GUILESS_MAIN(TestImageFileReader)
#include "tst_imagefilereader.moc"
