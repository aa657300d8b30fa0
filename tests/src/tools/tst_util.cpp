/*
 * Checks the helpers of Util against results worked out by hand or by Qt itself. Table-driven
 * tests come in pairs: QtTest runs the _data slot first and then calls the slot of the plain name
 * once per row, where QFETCH reads the columns by name and type. Sample lends its meta object to
 * the enum test, while RecordingDevice and RecordingEngine stand in for a real screen, so that the
 * size of a picture is noted as QPainter hands it over. The slots build their own objects and
 * share no state, so they may run in any order.
 */
#include "tools/devicesize.h"
#include "tools/util.h"

#include <QBuffer>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtMath>
#include <QtTest>

// Q_GADGET gives the class a static meta object without making it a QObject; enumKey() passes it
// on for the rows that ask for one.
class Sample
{
    Q_GADGET
public:
    // Q_FLAG marks these values as bits that may be combined: 5 is 1 + 4 and reads "A|C". Plain is
    // registered as an ordinary enum, where a number either has a key of its own or none.
    enum Flag { A = 1, B = 2, C = 4 };
    Q_FLAG(Flag)
    enum Plain { First = 0, Second = 1 };
    Q_ENUM(Plain)
};

// Records the size of every picture handed to the device.
class RecordingEngine : public QPaintEngine
{
public:
    // An engine that claims all features gets the pictures as they are. QPainter would otherwise
    // emulate what is missing, which could change what is recorded.
    RecordingEngine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    // Pixmaps and images are recorded alike, so the test does not depend on the form in which the
    // picture arrives.
    void drawPixmap(const QRectF &, const QPixmap &pixmap, const QRectF &) override { sizes.append(pixmap.size()); }
    void drawImage(const QRectF &, const QImage &image, const QRectF &, Qt::ImageConversionFlags) override
    {
        sizes.append(image.size());
    }
    Type type() const override { return User; }

    QList<QSize> sizes;
};

class RecordingDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    // The device pixel ratio is 1, so the painter's own scale alone decides how many device pixels
    // a unit covers. The scaled metric is the ratio times devicePixelRatioFScale(), hence just
    // that factor here.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: case PdmHeight: return 1000;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 1000;
        }
    }
    // Mutable because paintEngine() is const yet has to return a pointer the painter can change.
    mutable RecordingEngine engine;
};

class TestUtil : public QObject
{
    Q_OBJECT
private slots:
    void enumKey_data();
    void enumKey();
    void uniqueFileName();
    void polygonFillsRect();
    void starCorners();
    void arrowLiesBetweenEdgeMiddles();
    void drawImagePrescales_data();
    void drawImagePrescales();
    void checkerboard();
    void dateTimeText();
    void dataSizeText_data();
    void dataSizeText();
    void deviceSizeCountsEncodedBytes();
    void addressText();
};

void TestUtil::enumKey_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("typeName");
    QTest::addColumn<bool>("withMetaObject");
    QTest::addColumn<QString>("key");

    QTest::newRow("flags joined") << QVariant(5) << QByteArray("Sample::Flag") << true << "A|C";
    // The value carries its own type, so neither a name nor a meta object is given; 6 is 2 + 4.
    QTest::newRow("flags by raw bytes") << QVariant::fromValue(Sample::Flag(6)) << QByteArray() << false << "B|C";
    QTest::newRow("plain by meta object") << QVariant(1) << QByteArray("Plain") << true << "Second";
    // Plain has no key for 7. The result is then an empty text, as for an unknown type name and
    // for a bare number without one.
    QTest::newRow("plain without key") << QVariant(7) << QByteArray("Sample::Plain") << true << "";
    QTest::newRow("own type name") << QVariant::fromValue(Sample::Second) << QByteArray() << false << "Second";
    QTest::newRow("Qt namespace") << QVariant(int(Qt::PointingHandCursor)) << QByteArray("Qt::CursorShape") << false
                                  << "PointingHandCursor";
    QTest::newRow("unknown enum") << QVariant(1) << QByteArray("Nowhere::Nothing") << true << "";
    QTest::newRow("not an enum") << QVariant(1) << QByteArray() << false << "";
}

void TestUtil::enumKey()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, typeName);
    QFETCH(bool, withMetaObject);
    QFETCH(QString, key);
    // An empty column stands for a caller who gives no type name. The pointer borrows the bytes of
    // typeName, which outlives the call.
    const char *name = typeName.isEmpty() ? nullptr : typeName.constData();
    QCOMPARE(Util::enumKey(value, name, withMetaObject ? &Sample::staticMetaObject : nullptr), key);
}

void TestUtil::uniqueFileName()
{
    QTemporaryDir dir;
    // QVERIFY returns from the lambda only: if a file can't be created the test is marked as
    // failed, but the lines after the call still run.
    const auto touch = [&](const QString &name) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    };
    const QString path = dir.filePath("New_image_2024_01_31.png");
    QCOMPARE(Util::uniqueFileName(path), path);
    touch("New_image_2024_01_31.png");
    QCOMPARE(Util::uniqueFileName(path), dir.filePath("New_image_2024_01_31_1.png"));
    touch("New_image_2024_01_31_1.png");
    QCOMPARE(Util::uniqueFileName(path), dir.filePath("New_image_2024_01_31_2.png"));

    // The number goes before the first dot, not before the last one.
    touch("a.b.png");
    QCOMPARE(Util::uniqueFileName(dir.filePath("a.b.png")), dir.filePath("a_1.b.png"));
}

void TestUtil::polygonFillsRect()
{
    const QRectF rect(0, 0, 100, 100);
    const QPainterPath triangle = Util::polygonPath(3, rect, 1);
    // Three corners and the line that closes the path back to the first.
    QCOMPARE(triangle.elementCount(), 4);
    QCOMPARE(triangle.boundingRect(), rect);
    QCOMPARE(QPointF(triangle.elementAt(0)), QPointF(50, 0));
    const QPointF a = triangle.elementAt(1), b = triangle.elementAt(2);
    QCOMPARE(a.y(), 100.0);
    QCOMPARE(b.y(), 100.0);
    // Which of the two lower corners comes first is left open; together they must span the full
    // width.
    QCOMPARE(qMax(a.x(), b.x()), 100.0);
    QCOMPARE(qMin(a.x(), b.x()), 0.0);

    // The scale cancels out; a moved rectangle moves the shape.
    QCOMPARE(Util::polygonPath(6, QRectF(20, 30, 50, 40), 3).boundingRect(), QRectF(20, 30, 50, 40));
    // Nothing is drawn for a rectangle one unit wide, nor for fewer than three corners.
    QVERIFY(Util::polygonPath(3, QRectF(0, 0, 1, 100), 1).isEmpty());
    QVERIFY(Util::polygonPath(2, rect, 1).isEmpty());
    // A rectangle of negative height is empty, not mirrored.
    QVERIFY(Util::polygonPath(3, QRectF(0, 0, 100, -100), 1).isEmpty());
    QVERIFY(Util::starPath(5, QRectF(0, 0, -100, 100), 1).isEmpty());
}

void TestUtil::starCorners()
{
    const QRectF rect(0, 0, 100, 100);
    const QPainterPath star = Util::starPath(5, rect, 1);
    // Five outer and five inner corners in turn, and the closing line. Even elements are outer
    // corners, odd ones inner.
    QCOMPARE(star.elementCount(), 11);
    QCOMPARE(star.boundingRect(), rect);
    QCOMPARE(QPointF(star.elementAt(0)), QPointF(50, 0));
    // Corner 5 is the inner one straight below the centre: 0.382 of the outer
    // radius before the star is stretched to fill the rectangle.
    const double bottom = std::sin(qDegreesToRadians(54.0));
    // With an outer radius of 1 the star reaches from 1 above the centre to sin 54° = 0.809 below
    // it. Stretched to a height of 100, the inner corner lies at 100 * 1.382 / 1.809, about 76.4.
    const QPointF inner = star.elementAt(5);
    QCOMPARE(inner.x(), 50.0);
    QVERIFY(qAbs(inner.y() - 100 * (1 + 0.382) / (1 + bottom)) < 1e-9);
}

void TestUtil::arrowLiesBetweenEdgeMiddles()
{
    const QRectF rect(10, 10, 200, 40);
    const QPainterPath arrow = Util::arrowPath(rect, 1);
    const QRectF bounds = arrow.boundingRect();
    QVERIFY(qAbs(bounds.right() - 210) < 1);
    QVERIFY(qAbs(bounds.left() - 10) < 1);
    QVERIFY(qAbs(bounds.top() - 10) < 1);
    QVERIFY(qAbs(bounds.bottom() - 50) < 1);
    // The axis runs at y = 10 + 40 / 2 = 30. Near the tail the shaft reaches about 1 unit to
    // either side, so 30.9 is inside and 32 is not.
    QVERIFY(arrow.contains(QPointF(205, 30)));
    QVERIFY(arrow.contains(QPointF(50, 30)));
    // The shaft widens from 2 units at its end towards the head.
    QVERIFY(arrow.contains(QPointF(15, 30.9)));
    QVERIFY(!arrow.contains(QPointF(15, 32)));
}

void TestUtil::drawImagePrescales_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QSize>("drawn");
    QTest::newRow("50%") << 0.5 << QSize(100, 50);
    QTest::newRow("100%") << 1.0 << QSize(200, 100);
    // The target covers 400x200 device pixels here, yet the picture is handed over at 200x100:
    // zooming in does not raise the size above the target's own.
    QTest::newRow("200%") << 2.0 << QSize(200, 100);
}

void TestUtil::drawImagePrescales()
{
    QFETCH(double, zoom);
    QFETCH(QSize, drawn);
    QImage picture(400, 400, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    RecordingDevice device;
    {
        QPainter painter(&device);
        painter.scale(zoom, zoom);
        // The offset of 0.2 puts the target between pixels; the size must not grow or shrink by
        // one from rounding.
        Util::drawImage(&painter, QRectF(0.2, 0.2, 200, 100), picture);
    }
    QCOMPARE(device.engine.sizes, QList<QSize>{drawn});
}

void TestUtil::checkerboard()
{
    QImage canvas(20, 20, QImage::Format_RGB32);
    // Black is neither of the two board colours, so a cell left unpainted would show.
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        Util::drawCheckerboard(&painter, QRect(0, 0, 20, 20), 5);
    }
    const QRgb white = qRgb(255, 255, 255), grey = qRgb(0xB3, 0xB3, 0xB3);
    QCOMPARE(canvas.pixel(0, 0), white);
    QCOMPARE(canvas.pixel(5, 0), grey);
    QCOMPARE(canvas.pixel(0, 5), grey);
    QCOMPARE(canvas.pixel(9, 9), white);
    QCOMPARE(canvas.pixel(10, 0), white);
    // Column 19 / 5 = 3 and row 14 / 5 = 2 add up to 5; cells with an odd sum are grey, those with
    // an even one white.
    QCOMPARE(canvas.pixel(19, 14), grey);

    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        // A cell size of 0 must return without painting, leaving the canvas black.
        Util::drawCheckerboard(&painter, QRect(0, 0, 20, 20), 0);
    }
    QCOMPARE(canvas.pixel(0, 0), qRgb(0, 0, 0));
}

void TestUtil::dateTimeText()
{
    const QDateTime moment(QDate(2024, 1, 31), QTime(14, 5, 9));
    const QLocale ru(QStringLiteral("ru_RU"));
    const QString text = Util::dateTimeText(moment);
    // The expected text names its locale, so the result has to be Russian whatever the system is
    // set to. The quoted letter is copied as it stands instead of being read as a format code.
    QCOMPARE(text, ru.toString(moment, QString::fromUtf8("dddd, d MMMM yyyy 'г'. HH:mm:ss")));
    QVERIFY(text.contains(QString::fromUtf8("января 2024")));
    QVERIFY(text.endsWith(QLatin1String("14:05:09")));
}

void TestUtil::dataSizeText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("text");
    // The unit in the form the number asks; Qt's own data has "байты" for all.
    QTest::newRow("no bytes") << qint64(0) << 1 << QString::fromUtf8("0 байт");
    QTest::newRow("one byte") << qint64(1) << 1 << QString::fromUtf8("1 байт");
    QTest::newRow("twenty-one bytes") << qint64(21) << 1 << QString::fromUtf8("21 байт");
    // 123 ends in 3 and takes the form for a few, while 12 falls under the exception for 11 to 14.
    // The forms for one and for many are spelled the same.
    QTest::newRow("a few bytes") << qint64(123) << 1 << QString::fromUtf8("123 байта");
    QTest::newRow("twelve bytes") << qint64(12) << 1 << QString::fromUtf8("12 байт");
    QTest::newRow("many bytes") << qint64(309) << 1 << QString::fromUtf8("309 байт");
    // 1536 / 1024 = 1.5, written with two decimals and a comma. The precision has no effect on
    // plain byte counts.
    QTest::newRow("kilobytes") << qint64(1536) << 2 << QString::fromUtf8("1,50 кБ");
    QTest::newRow("megabytes") << qint64(3) * 1024 * 1024 << 1 << QString::fromUtf8("3,0 МБ");
}

void TestUtil::dataSizeText()
{
    QFETCH(qint64, bytes);
    QFETCH(int, precision);
    QFETCH(QString, text);
    QCOMPARE(Util::dataSizeText(bytes, precision), text);
}

void TestUtil::deviceSizeCountsEncodedBytes()
{
    QImage image(64, 48, QImage::Format_ARGB32);
    // The factors keep the channels within 255: at most 63 * 4, 47 * 5 and 63 * 3.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 4, y * 5, (x ^ y) * 3, 200));
    const QPixmap pixmap = QPixmap::fromImage(image);

    QBuffer buffer;
    // The same pixmap, format and quality give the same bytes, so the buffer's size is the count
    // to expect.
    QVERIFY(pixmap.save(&buffer, "PNG", 80));
    Util::DeviceSize device;
    QCOMPARE(device.total(), qint64(0));
    QVERIFY(pixmap.save(&device, "PNG", 80));
    QVERIFY(buffer.size() > 0);
    QCOMPARE(device.total(), qint64(buffer.size()));

    // Closing resets the count, so a caller has to read total() before that.
    device.close();
    QCOMPARE(device.total(), qint64(0));
}

void TestUtil::addressText()
{
    QObject object;
    const QString text = Util::addressText(&object);
    QVERIFY(text.startsWith(QLatin1String("0x")));
    bool ok = false;
    // The "0x" is skipped before parsing. A failed parse gives 0, which is why ok is checked as
    // well.
    QCOMPARE(text.mid(2).toULongLong(&ok, 16), quint64(quintptr(&object)));
    QVERIFY(ok);
}

// QPixmap needs a GUI application, which QTEST_GUILESS_MAIN would not create.
QTEST_MAIN(TestUtil)
#include "tst_util.moc"
