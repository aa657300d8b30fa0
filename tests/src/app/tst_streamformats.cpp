/*
 * Pins down the byte formats that properties, hotkeys and enums take in a QDataStream, and what
 * the readers do with cut, repeated or unknown data. The input is either made by the writers or
 * put together by hand, and then the bytes or the values read back are compared. Both direct calls
 * and QVariant are covered; the QVariant route needs the stream operators, which initTestCase
 * registers before the tests run. Writing streams sit in inner blocks, so they are gone before
 * their array is used.
 */
#include "app/defaulthotkeys.h"
#include "app/enumstreams.h"
#include "app/hotkey.h"
#include "app/hotkeysstream.h"
#include "app/imageanimation.h"
#include "app/properties.h"
#include "app/resolution.h"
#include "app/streamoperators.h"

#include <QColor>
#include <QDataStream>
#include <QPolygonF>
#include <QtTest>

#include <memory>

class TestStreamFormats : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerStreamOperators(); }
    void metaTypeNames();
    void propertiesRoundTrip();
    void propertiesEntryBytes();
    void emptyPropertiesWriteNothing();
    void cutLastEntryIsDropped();
    void keysOutliveTheStream();
    void laterDuplicateKeyWins();
    void foreignValueKindEndsReading();
    void propertiesThroughVariant();
    void enumAsInt32();
    void hotkeysKeepTable();
    void hotkeysOneChangedKey();
    void hotkeysSkipIdZero();
    void hotkeysThroughVariant();
    void resolution();

private:
    // Results of several calls can be joined with +, because entries follow one another with no
    // count in front and reading goes on to the end of the bytes.
    static QByteArray written(const Properties &properties)
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        writeProperties(out, properties);
        return bytes;
    }
    static Properties read(const QByteArray &bytes)
    {
        QDataStream in(bytes);
        // The map starts with an entry that no stream contains, so a reader that added to the old
        // content instead of replacing it would fail the comparisons.
        Properties properties{{QLatin1String("Stale"), 1}};
        readProperties(in, properties);
        return properties;
    }
};

void TestStreamFormats::metaTypeNames()
{
    QCOMPARE(QMetaType::typeName(qMetaTypeId<Properties>()), "Properties");
    QCOMPARE(QMetaType::typeName(qMetaTypeId<Hotkeys>()), "Hotkeys");
    QCOMPARE(QMetaType::typeName(qMetaTypeId<ImageAnimation>()), "ImageAnimation");
    QCOMPARE(QMetaType::typeName(qMetaTypeId<Enums::TextAlign>()), "Enums::TextAlign");
    // A QVariant stores a custom type in a stream by name, so the name must lead back to a
    // registered type.
    QVERIFY(QMetaType::type("ImageAnimation") != QMetaType::UnknownType);
}

void TestStreamFormats::propertiesRoundTrip()
{
    const Properties properties{
        {QLatin1String("Size"), 25},
        {QLatin1String("FillColor"), QColor(10, 20, 30, 40)},
        {QLatin1String("ShapeType"), QVariant::fromValue(Enums::StarShape)},
        {QLatin1String("TextAlign"), QVariant::fromValue(Enums::Center)},
    };
    const Properties back = read(written(properties));
    QCOMPARE(back, properties);
    // Equal maps are not enough: the enum must come back as its own type and not as a plain int.
    QCOMPARE(back.value(QLatin1String("ShapeType")).userType(), qMetaTypeId<Enums::ShapeType>());
}

void TestStreamFormats::propertiesEntryBytes()
{
    QByteArray expected;
    {
        QDataStream out(&expected, QIODevice::WriteOnly);
        // The length counts the closing zero byte: "Size" has 4 characters, so 5 is written, then
        // those 5 bytes, then the value as a QVariant.
        out << quint32(5);
        out.writeRawData("Size", 5);
        out << QVariant(25);
    }
    QCOMPARE(written({{QLatin1String("Size"), 25}}), expected);
}

void TestStreamFormats::emptyPropertiesWriteNothing()
{
    QCOMPARE(written({}).size(), 0);
    QVERIFY(read(QByteArray()).isEmpty());
}

void TestStreamFormats::cutLastEntryIsDropped()
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        writeProperties(out, {{QLatin1String("Size"), 25}});
    }
    // End of the first entry. Cuts start one byte later, so each one leaves a whole Size entry and
    // a broken Opacity entry.
    const int first = bytes.size();
    {
        QDataStream out(&bytes, QIODevice::Append);
        writeProperties(out, {{QLatin1String("Opacity"), 80}});
    }
    for (int cut = first + 1; cut < bytes.size(); ++cut) {
        const Properties back = read(bytes.left(cut));
        QCOMPARE(back, (Properties{{QLatin1String("Size"), 25}}));
    }
    QCOMPARE(read(bytes).size(), 2);
}

void TestStreamFormats::keysOutliveTheStream()
{
    Properties back;
    {
        // The array is on the heap so that it is freed at the closing brace while back lives on. A
        // key that only points at its characters, as a QLatin1String does, must not point into it.
        auto bytes = std::make_unique<QByteArray>(
            written({{QLatin1String("Opacity"), 50}, {QLatin1String("NotInSchema"), true}}));
        QDataStream in(bytes.get(), QIODevice::ReadOnly);
        readProperties(in, back);
    }
    // Freed stream memory would show here under AddressSanitizer.
    QStringList keys;
    for (auto it = back.cbegin(); it != back.cend(); ++it)
        keys << QString(it.key());
    // Sorted so that the test does not depend on the map's own order.
    keys.sort();
    QCOMPARE(keys, (QStringList{"NotInSchema", "Opacity"}));
    QCOMPARE(back.value(QLatin1String("NotInSchema")), QVariant(true));
}

void TestStreamFormats::laterDuplicateKeyWins()
{
    // A map holds one value for each key, so the duplicate is made by joining two writes.
    const QByteArray bytes = written({{QLatin1String("Size"), 1}}) + written({{QLatin1String("Size"), 2}});
    QCOMPARE(read(bytes), (Properties{{QLatin1String("Size"), 2}}));
}

void TestStreamFormats::foreignValueKindEndsReading()
{
    // Qt's polygon reader trusts the element count; such values are not read.
    const QByteArray bytes = written({{QLatin1String("Size"), 1}})
        + written({{QLatin1String("Points"), QVariant::fromValue(QPolygonF({QPointF(1, 2)}))}})
        + written({{QLatin1String("Count"), 3}});
    // Count is a plain int, yet it is lost too: the reader stops at the polygon and keeps what
    // came before it.
    QCOMPARE(read(bytes), (Properties{{QLatin1String("Size"), 1}}));

    QByteArray named;
    {
        QDataStream out(&named, QIODevice::WriteOnly);
        out << quint32(5);
        out.writeRawData("Size", 5);
        out << quint32(QMetaType::User) << QByteArray("QPolygonF") << qint8(0) << quint32(0x7fffffff);
    }
    // The refused entry comes first here, so nothing is left, and the Stale entry is gone as well.
    QVERIFY(read(named).isEmpty());
}

void TestStreamFormats::propertiesThroughVariant()
{
    const Properties properties{{QLatin1String("Opacity"), 100}, {QLatin1String("Count"), 3}};
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << QVariant::fromValue(properties);
    }
    QDataStream in(bytes);
    QVariant value;
    in >> value;
    QCOMPARE(value.userType(), qMetaTypeId<Properties>());
    QCOMPARE(value.value<Properties>(), properties);
}

void TestStreamFormats::enumAsInt32()
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << Enums::TextDrawing << Enums::Big << Enums::RectangleShape << Enums::Full;
    }
    // Four bytes for each enum, high byte first and with no type mark: TextDrawing is 7, Big 2,
    // RectangleShape 2 and Full 8.
    QCOMPARE(bytes, QByteArray::fromHex("00000007" "00000002" "00000002" "00000008"));

    // All bits set is -1 as a signed number. The variable starts with another value, so a read
    // that did nothing would fail.
    QDataStream in(QByteArray::fromHex("ffffffff"));
    Enums::DrawingType type = Enums::TextDrawing;
    in >> type;
    QCOMPARE(type, Enums::NonDrawing);
}

void TestStreamFormats::hotkeysKeepTable()
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << qint32(HotKey::KI_New) << QString("Ctrl+Alt+N");
        // An id that is not in the table is passed over without ending the read, as the Blur
        // entries behind it still count.
        out << qint32(99) << QString("Ctrl+Q");
        out << qint32(HotKey::KI_Blur) << QString("X") << qint32(HotKey::KI_Blur) << QString("Y");
        out << qint32(HotKey::KI_Crop); // cut short
    }
    QDataStream in(bytes);
    // The blank entry must give way to the full table.
    Hotkeys hotkeys{HotkeyEntry{}};
    readHotkeys(in, hotkeys);

    Hotkeys expected = defaultHotkeys();
    QCOMPARE(expected.size(), 38);
    expected[0].keys = "Ctrl+Alt+N";
    expected[36].keys = "Y";
    // Guards the fixed index 36: if the table is reordered, this fails and points to the cause.
    QCOMPARE(expected[36].id, int(HotKey::KI_Blur));
    QCOMPARE(hotkeys, expected);
    QCOMPARE(hotkeys[32].keys, QString("K"));
}

void TestStreamFormats::hotkeysOneChangedKey()
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << qint32(HotKey::KI_New) << QString("Ctrl+Shift+N");
    }
    QDataStream in(bytes);
    Hotkeys hotkeys;
    readHotkeys(in, hotkeys);
    const Hotkeys table = defaultHotkeys();
    QCOMPARE(hotkeys.size(), 38);
    QCOMPARE(hotkeys.first().keys, QString("Ctrl+Shift+N"));
    QCOMPARE(hotkeys.mid(1), table.mid(1));
    // The stream carries just id and keys, so the icon has to come from the default table.
    QCOMPARE(hotkeys.first().icon, table.first().icon);
}

void TestStreamFormats::hotkeysSkipIdZero()
{
    // The second number is the id. The entry with id 0 leaves no bytes, and the other one writes
    // neither its icon nor its last field.
    const Hotkeys hotkeys{{1, 0, "Ctrl+Q", {}, true}, {1, HotKey::KI_Open, "Ctrl+O", "icon", false}};
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        writeHotkeys(out, hotkeys);
    }
    QByteArray expected;
    {
        QDataStream out(&expected, QIODevice::WriteOnly);
        out << qint32(HotKey::KI_Open) << QString("Ctrl+O");
    }
    QCOMPARE(bytes, expected);
}

void TestStreamFormats::hotkeysThroughVariant()
{
    Hotkeys changed = defaultHotkeys();
    changed[5].keys = "Alt+Z";
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << QVariant::fromValue(changed);
    }
    QDataStream in(bytes);
    QVariant value;
    in >> value;
    QCOMPARE(value.value<Hotkeys>(), changed);
}

void TestStreamFormats::resolution()
{
    QCOMPARE(sizeText(Resolution(1366, 768)), QString("1366x768 px"));
    QVERIFY(isResolutionPreset(Resolution(1366, 768)));
    QVERIFY(!isResolutionPreset(Resolution(1920, 1200)));
    // Length and first entry are fixed here, so a change to the preset list needs a change in this
    // test.
    QCOMPARE(resolutionPresets().size(), 10);
    QCOMPARE(resolutionPresets().first().toSize(), QSize(3840, 2160));
    QCOMPARE(Resolution::fromSize(QSize(4, 3)).height(), 3);
}

// No window system is needed: QColor and QPolygonF are plain values.
QTEST_GUILESS_MAIN(TestStreamFormats)
#include "tst_streamformats.moc"
