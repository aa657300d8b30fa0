/*
 * Checks the shadow record on its own and in the places where it is stored: variants, object
 * values, data streams and a settings file. The tests build their records with one helper and
 * compare whole records, so a single lost field is enough to fail. Two rules recur: a value that
 * is not a shadow reads as the defaults, with the shadow off, and a broken stream leaves the
 * target as it was. The stream operators are registered once before the tests, because the
 * settings test needs them.
 */
#include "app/properties.h"
#include "app/streamoperators.h"
#include "document/graphicsobject.h"
#include "document/shadow.h"

#include <QDataStream>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

Shadow::Data shadow(bool enabled, int radius, double opacity, double x, double y)
{
    Shadow::Data data;
    data.enabled = enabled;
    data.blurRadius = radius;
    data.opacity = opacity;
    data.xOffset = x;
    data.yOffset = y;
    return data;
}

} // namespace

class TestShadow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerStreamOperators(); }
    void defaults();
    void otherValuesGiveDefaults_data();
    void otherValuesGiveDefaults();
    void variantsCompareByValue();
    void streamRoundTrip();
    void cutRecordIsNotTaken();
    void propertiesKeepShadowInSettingsFile();
};

void TestShadow::defaults()
{
    QCOMPARE(Shadow::Data(), shadow(false, 8, 0.3, 8.0, 8.0));
    // The returned id has to belong to this exact type name, since the variant below is built from
    // the id alone.
    const int type = Shadow::registerMetaType();
    QCOMPARE(QMetaType::typeName(type), "Shadow::Data");
    // A variant made only from the type name holds the defaults.
    const QVariant made(type, nullptr);
    QCOMPARE(made.userType(), type);
    QCOMPARE(made.value<Shadow::Data>(), Shadow::Data());
    // Each field differs from its default, so a field dropped on the way through the variant would
    // show.
    const Shadow::Data on = shadow(true, 16, 0.5, 3, 4);
    QCOMPARE(Shadow::fromVariant(Shadow::toVariant(on)), on);
}

void TestShadow::otherValuesGiveDefaults_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("int 0") << QVariant(0);
    QTest::newRow("int 5") << QVariant(5);
    QTest::newRow("invalid") << QVariant();
    QTest::newRow("text") << QVariant(QStringLiteral("true"));
    // The five fields in the right order are still only a list, not a record, and must not switch
    // the shadow on.
    QTest::newRow("list") << QVariant(QVariantList { true, 16, 0.5, 3.0, 4.0 });
}

void TestShadow::otherValuesGiveDefaults()
{
    QFETCH(QVariant, value);
    const Shadow::Data read = Shadow::fromVariant(value);
    QCOMPARE(read, Shadow::Data());
    QVERIFY(!read.enabled);
}

void TestShadow::variantsCompareByValue()
{
    // A document object signals only real changes: equal records compare equal.
    GraphicsObject item(GraphicsObject::Item);
    const QLatin1String key("Shadow");
    item.setValue(key, Shadow::toVariant(shadow(true, 8, 0.3, 8, 8)));
    // The spy starts after the first setValue, so it counts only what the later calls signal.
    QSignalSpy spy(&item, &DocObject::valueChanged);
    item.setValue(key, Shadow::toVariant(shadow(true, 8, 0.3, 8, 8)));
    QCOMPARE(spy.count(), 0);
    // A change of 0.01 in one field is a real change and signals once.
    item.setValue(key, Shadow::toVariant(shadow(true, 8, 0.31, 8, 8)));
    QCOMPARE(spy.count(), 1);
}

void TestShadow::streamRoundTrip()
{
    const Shadow::Data data = shadow(true, 16, 0.29, -2.5, 12.0);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << data;
    }
    // bool, int32, three doubles.
    QCOMPARE(bytes.size(), 1 + 4 + 3 * 8);
    QDataStream in(bytes);
    Shadow::Data back;
    in >> back;
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(back, data);
}

void TestShadow::cutRecordIsNotTaken()
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << shadow(true, 0, 1.0, 1, 1);
    }
    // The whole record is 29 bytes. With 26 left, everything up to the first offset can be read
    // and the last double has 5 of its 8 bytes.
    bytes.chop(3);
    QDataStream in(bytes);
    // These values differ both from the written record and from the defaults, so a partly filled
    // or a reset target would be noticed.
    Shadow::Data back = shadow(false, 16, 0.5, 2, 2);
    in >> back;
    QVERIFY(in.status() != QDataStream::Ok);
    QCOMPARE(back, shadow(false, 16, 0.5, 2, 2));
}

void TestShadow::propertiesKeepShadowInSettingsFile()
{
    // A shadow in a tool's setting must not cut off the entries stored after it.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    const Properties stored {
        {QLatin1String("Opacity"), 80},
        {QLatin1String("Shadow"), Shadow::toVariant(shadow(true, 0, 0.45, 6, 6))},
        {QLatin1String("FillColor"), QColor(Qt::red)},
        {QLatin1String("ZIndex"), 3},
    };
    {
        // QSettings writes the file when it is destroyed at the end of this block; without the
        // block the copy below could miss the entry.
        QSettings settings(path, QSettings::IniFormat);
        // The whole map is saved as one value, so a shadow that reads too few or too many bytes
        // would spoil the entries behind it.
        settings.setValue(QStringLiteral("ImageObjectSettings"), QVariant::fromValue(stored));
    }
    // QSettings keeps files it has seen in memory: read a copy, so the bytes count.
    const QString copy = dir.filePath(QStringLiteral("copy.ini"));
    QVERIFY(QFile::copy(path, copy));
    QSettings settings(copy, QSettings::IniFormat);
    const QVariant value = settings.value(QStringLiteral("ImageObjectSettings"));
    QVERIFY(value.canConvert<Properties>());
    const Properties back = value.value<Properties>();
    QCOMPARE(back, stored);
    // fromVariant falls back to the defaults for a foreign value, and this record differs from
    // them, so the check also shows that the type survived.
    QCOMPARE(Shadow::fromVariant(back.value(QLatin1String("Shadow"))), shadow(true, 0, 0.45, 6, 6));
}

QTEST_MAIN(TestShadow)
#include "tst_shadow.moc"
