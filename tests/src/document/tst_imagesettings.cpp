/*
 * Checks the record of seven float adjustments: the order in which its constructor fills the
 * fields, its round trip through QVariant, and the comparison of wrapped values. The rows of the
 * data function pass one by one through the same fromVariant call. The last test stores records in
 * a document object, where the comparison decides whether a change signal goes out.
 */
#include "document/graphicsobject.h"
#include "document/imagesettings.h"

#include <QSignalSpy>
#include <QtTest>

class TestImageSettings : public QObject
{
    Q_OBJECT

private slots:
    void fieldOrder();
    void unreadableVariantsGiveZeros_data();
    void unreadableVariantsGiveZeros();
    void variantsCompareByValue();
};

void TestImageSettings::fieldOrder()
{
    // Seven different numbers, so that two swapped fields cannot pass unnoticed.
    const ImageSettings s(1, 2, 3, 4, 5, 6, 7);
    QCOMPARE(s.exposure, 1.f);
    QCOMPARE(s.contrast, 2.f);
    QCOMPARE(s.saturation, 3.f);
    QCOMPARE(s.temperature, 4.f);
    QCOMPARE(s.tint, 5.f);
    QCOMPARE(s.highlights, 6.f);
    QCOMPARE(s.shadows, 7.f);
    QCOMPARE(ImageSettings(), ImageSettings(0, 0, 0, 0, 0, 0, 0));
    QCOMPARE(QMetaType::typeName(ImageSettings::registerMetaType()), "ImageSettings");
    QCOMPARE(ImageSettings::fromVariant(s.toVariant()), s);
}

void TestImageSettings::unreadableVariantsGiveZeros_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("invalid") << QVariant();
    QTest::newRow("int") << QVariant(5);
    QTest::newRow("text") << QVariant(QStringLiteral("0.5"));
    // As many numbers as the record has fields, and still read as zeros: a list is not taken apart
    // into fields.
    QTest::newRow("list") << QVariant(QVariantList { 1, 2, 3, 4, 5, 6, 7 });
}

void TestImageSettings::unreadableVariantsGiveZeros()
{
    QFETCH(QVariant, value);
    QCOMPARE(ImageSettings::fromVariant(value), ImageSettings());
}

void TestImageSettings::variantsCompareByValue()
{
    // A document object signals only real changes: equal records must compare equal.
    GraphicsObject preset(GraphicsObject::Filter);
    const QLatin1String key("ImageSettings");
    preset.setValue(key, ImageSettings(0, 0, 1, 0, 0, 0.1f, -0.1f).toVariant());
    QSignalSpy spy(&preset, &DocObject::valueChanged);
    preset.setValue(key, ImageSettings(0, 0, 1, 0, 0, 0.1f, -0.1f).toVariant());
    QCOMPARE(spy.count(), 0);
    // Just the last field differs, so the one signal shows that the comparison reaches the end of
    // the record.
    preset.setValue(key, ImageSettings(0, 0, 1, 0, 0, 0.1f, -0.2f).toVariant());
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(TestImageSettings)
#include "tst_imagesettings.moc"
