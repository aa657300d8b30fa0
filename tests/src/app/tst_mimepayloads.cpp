/*
 * Pins down the bytes that dragged layers, collage cells and cut-out pictures travel as, and
 * checks that decoding survives data that did not come from the matching encoder. The round-trip
 * tests encode, compare the payload with literal hex and decode it again. The foreign tests feed
 * broken payloads straight to the decoders and expect an index of -1 or a null pixmap. A last test
 * covers turning dropped addresses into a list of picture files.
 */
#include "app/droppedimagefiles.h"
#include "app/mimepayloads.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

// Adjacent literals are joined before the call, so the callers can write one group for each field
// of the payload.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The picture is encoded in memory; the buffer writes into the array, which must therefore outlive
// it.
QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A PNG whose header claims the given size over a few bytes of picture data.
QByteArray lyingPng(quint32 width, quint32 height)
{
    QByteArray png = pngOf(QImage(1, 1, QImage::Format_ARGB32));
    // The IHDR chunk's width and height follow the signature and the chunk head.
    qToBigEndian(width, png.data() + 16);
    // The signature takes 8 bytes and the chunk's length and type 4 each, so the width starts at
    // 16 and the height at 20.
    qToBigEndian(height, png.data() + 20);
    return png;
}

// Makes a drag object with a single format, which lets a test pair any bytes with any type name.
std::unique_ptr<QMimeData> mimeWith(const QString &type, const QByteArray &bytes)
{
    std::unique_ptr<QMimeData> mime(new QMimeData);
    mime->setData(type, bytes);
    return mime;
}

} // namespace

class TestMimePayloads : public QObject
{
    Q_OBJECT

private slots:
    void kinds();
    void layerItemBytes();
    void collageItemBytes();
    void cutOutImageBytes();
    void foreignLayerItem_data();
    void foreignLayerItem();
    void foreignCollageItem_data();
    void foreignCollageItem();
    void foreignCutOutImage_data();
    void foreignCutOutImage();
    void droppedFilesAndFolders();
};

void TestMimePayloads::kinds()
{
    const MimeKind all[] = {MimeKind::LayerItem, MimeKind::UriList, MimeKind::CollageItem, MimeKind::Image,
                            MimeKind::CutOutImage};
    const char *types[] = {"keshstudio/layeritem", "text/uri-list", "keshstudio/collageitem", "keshstudio/image",
                           "keshstudio/cutoutimage"};
    // The two arrays run in parallel: type i must match kind i and none of the other four, so a
    // new kind needs an entry in both and a higher bound here.
    for (int i = 0; i < 5; ++i) {
        QVERIFY(!mimeHasKind(nullptr, all[i]));
        const auto mime = mimeWith(types[i], "x");
        for (int j = 0; j < 5; ++j)
            QCOMPARE(mimeHasKind(mime.get(), all[j]), i == j);
        // A value that is no kind tests the empty type.
        QVERIFY(!mimeHasKind(mime.get(), MimeKind(3)));
    }
}

void TestMimePayloads::layerItemBytes()
{
    const std::unique_ptr<QMimeData> mime(encodeLayerItemMime(LayerItemDragData{3, QPoint(5, -2)}));
    QCOMPARE(mime->formats(), QStringList({"keshstudio/layeritem"}));
    // Three big-endian 32-bit numbers: the index, then x, then y. The y of -2 is fffffffe in two's
    // complement.
    QCOMPARE(mime->data("keshstudio/layeritem"), hex("00000003" "00000005" "fffffffe"));
    const LayerItemDragData back = decodeLayerItemMime(mime.get());
    QCOMPARE(back.index, 3);
    QCOMPARE(back.offset, QPoint(5, -2));

    // The overload taking the values one by one must give the same bytes as the one taking the
    // struct.
    const std::unique_ptr<QMimeData> same(encodeLayerItemMime(3, QPoint(5, -2)));
    QCOMPARE(same->data("keshstudio/layeritem"), mime->data("keshstudio/layeritem"));
}

void TestMimePayloads::collageItemBytes()
{
    CollageItemDragData data;
    data.index = 2;
    data.name = "a";
    data.path = "root";
    // A real picture is set here so that the null pixmap after decoding shows it was left out, not
    // that it was never there.
    data.pixmap = QPixmap(4, 4);
    const std::unique_ptr<QMimeData> mime(encodeCollageItemMime(data));
    // The drag picture does not travel.
    QCOMPARE(mime->data("keshstudio/collageitem"),
             hex("00000002" "00000002" "0061" "00000008" "0072006f006f0074"));
    // Each text above is a length in bytes followed by UTF-16 units: "a" has length 2 and "root"
    // has length 8.
    const CollageItemDragData back = decodeCollageItemMime(mime.get());
    QCOMPARE(back.index, 2);
    QCOMPARE(back.name, QString("a"));
    QCOMPARE(back.path, QString("root"));
    QVERIFY(back.pixmap.isNull());
}

void TestMimePayloads::cutOutImageBytes()
{
    // A null pixmap is a lone zero flag; a picture is flag 1 followed by a PNG file, as the checks
    // below show.
    const std::unique_ptr<QMimeData> none(encodeCutOutImageMime(QPixmap()));
    QCOMPARE(none->data("keshstudio/cutoutimage"), hex("00000000"));
    QVERIFY(decodeCutOutImageMime(none.get()).isNull());

    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    // Half-transparent on purpose. Channels of 0 and 255 come back exact even if the pixmap holds
    // its colours multiplied by alpha: 255 becomes 128 and then 255 again.
    image.setPixel(2, 1, qRgba(0, 0, 255, 128));
    const std::unique_ptr<QMimeData> mime(encodeCutOutImageMime(QPixmap::fromImage(image)));
    const QByteArray payload = mime->data("keshstudio/cutoutimage");
    QCOMPARE(payload.left(4), hex("00000001"));
    QCOMPARE(payload.mid(4, 8), hex("89504e470d0a1a0a"));
    // QImage equality also compares the pixel format, so the result is brought to the format of
    // the original first.
    const QImage back = decodeCutOutImageMime(mime.get()).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(back, image);
}

void TestMimePayloads::foreignLayerItem_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("bytes");

    // These bytes would decode under the right type, so only the type name can cause the refusal.
    QTest::newRow("other type") << "text/plain" << hex("00000003" "00000005" "00000002");
    QTest::newRow("empty") << "keshstudio/layeritem" << QByteArray();
    QTest::newRow("offset missing") << "keshstudio/layeritem" << hex("00000003");
    // x is whole but only two of the four bytes of y are there; a half-read offset must not leak
    // into the result.
    QTest::newRow("offset cut") << "keshstudio/layeritem" << hex("00000003" "00000005" "0000");
    // All twelve bytes are present, but fffffff0 is -16, which is no row.
    QTest::newRow("negative row") << "keshstudio/layeritem" << hex("fffffff0" "00000005" "00000002");
}

void TestMimePayloads::foreignLayerItem()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, bytes);
    // The drag object is a temporary that dies at the end of this statement, so the decoded data
    // has to be a value of its own.
    const LayerItemDragData data = decodeLayerItemMime(mimeWith(type, bytes).get());
    QCOMPARE(data.index, -1);
    QCOMPARE(data.offset, QPoint(0, 0));
    QCOMPARE(decodeLayerItemMime(nullptr).index, -1);
}

void TestMimePayloads::foreignCollageItem_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("path missing") << hex("00000002" "00000002" "0061");
    // A length of 3 cannot hold whole two-byte UTF-16 units.
    QTest::newRow("odd text length") << hex("00000002" "00000003" "006100" "00000000");
    // The length claims 2147483646 bytes while two follow, so it has to be checked against what is
    // left.
    QTest::newRow("text past the end") << hex("00000002" "7ffffffe" "0061");
    // Both texts are validly empty; the index of -1 is the only thing wrong.
    QTest::newRow("negative cell") << hex("ffffffff" "00000000" "00000000");
}

void TestMimePayloads::foreignCollageItem()
{
    QFETCH(QByteArray, bytes);
    const CollageItemDragData data = decodeCollageItemMime(mimeWith("keshstudio/collageitem", bytes).get());
    QCOMPARE(data.index, -1);
    QVERIFY(data.name.isEmpty() && data.path.isEmpty());
}

void TestMimePayloads::foreignCutOutImage_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QByteArray png = pngOf(picture);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPEG");
    }
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("flag only") << hex("00000001");
    QTest::newRow("garbage") << hex("00000001") + QByteArray("not a picture");
    // The header is intact and gives a plausible size; the picture data ends early.
    QTest::newRow("cut picture") << hex("00000001") + png.left(png.size() / 2);
    // The JPEG itself is a good picture, so this row shows that only PNG data is accepted.
    QTest::newRow("not a PNG") << hex("00000001") + jpeg;
    // At four bytes a pixel this size would need 40 GB and the next one 1.6 GB, far more than the
    // few bytes sent.
    QTest::newRow("claims 100000 x 100000") << hex("00000001") + lyingPng(100000, 100000);
    QTest::newRow("claims 20000 x 20000") << hex("00000001") + lyingPng(20000, 20000);
    QTest::newRow("claims 0 x 5") << hex("00000001") + lyingPng(0, 5);
}

void TestMimePayloads::foreignCutOutImage()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(decodeCutOutImageMime(mimeWith("keshstudio/cutoutimage", bytes).get()).isNull());
}

void TestMimePayloads::droppedFilesAndFolders()
{
    QTemporaryDir dir;
    // The files stay empty, so a picture can be recognised by its name alone in this test.
    const auto touch = [&dir](const QString &name) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        return file.fileName();
    };
    QVERIFY(QDir(dir.path()).mkpath("folder/sub"));
    const QString upper = touch("PHOTO.JPG");
    const QString text = touch("notes.txt");
    const QString inFolder1 = touch("folder/one.png");
    const QString inFolder2 = touch("folder/two.BMP");
    touch("folder/readme.txt");
    touch("folder/sub/deeper.png");

    auto mime = std::make_unique<QMimeData>();
    mime->setUrls({QUrl::fromLocalFile(upper), QUrl::fromLocalFile(text), QUrl::fromLocalFile(dir.filePath("folder")),
                   QUrl("https://example.org/remote.png"), QUrl::fromLocalFile(dir.filePath("missing.png"))});
    const QStringList files = imageFilesFromMime(mime.get());
    // PHOTO.JPG and the two pictures directly in the folder remain. The text files, the picture
    // one level deeper, the remote address and the missing file drop out.
    QCOMPARE(files.size(), 3);
    QCOMPARE(files.first(), upper);
    QStringList fromFolder = files.mid(1);
    // The order within a folder is left open, so it is sorted before comparing; the order of the
    // dropped items is not.
    fromFolder.sort();
    QCOMPARE(fromFolder, QStringList({inFolder1, inFolder2}));

    QVERIFY(imageFilesFromMime(nullptr).isEmpty());
    QVERIFY(imageFilesFromMime(mimeWith("text/plain", "x").get()).isEmpty());
}

// QPixmap needs a GUI application, which this macro creates.
QTEST_MAIN(TestMimePayloads)

#include "tst_mimepayloads.moc"
