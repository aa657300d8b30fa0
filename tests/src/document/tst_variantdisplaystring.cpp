/*
 * Checks the short texts that variantToDisplayString makes from variants of many types. Most cases
 * are rows of a table holding a value and its exact text, compared by texts; cursors, icons and
 * palettes are checked in guiValues. Larger containers are shown as a count, numbers are
 * shortened, and values without a useful text give an empty string.
 */
#include "app/enums.h"
#include "document/variantdisplaystring.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QMatrix4x4>
#include <QPalette>
#include <QPixmap>
#include <QTransform>
#include <QVector2D>
#include <QVector3D>
#include <QtTest>

class TestVariantDisplayString : public QObject
{
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void guiValues();
};

void TestVariantDisplayString::texts_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("no entries") << QVariant(QStringList()) << "<empty>";
    // A single string is shown itself; the count form starts with two entries. Lists of variants
    // and JSON values differ, as the nested object below gives "<1 entries>".
    QTest::newRow("one entry") << QVariant(QStringList{"only"}) << "only";
    QTest::newRow("three entries") << QVariant(QStringList{"a", "b", "c"}) << "<3 entries>";
    QTest::newRow("locale") << QVariant(QLocale(QLocale::Russian, QLocale::Russia)) << "ru_RU";
    QTest::newRow("rect") << QVariant(QRect(10, 20, 30, 40)) << "10, 20 30 x 40";
    // Numbers keep at most six significant digits, so 1e7 turns into exponent form and 1.0 / 3
    // into 0.333333 further down.
    QTest::newRow("rectf") << QVariant(QRectF(0.5, 0, 2, 1e7)) << "0.5, 0 2 x 1e+07";
    QTest::newRow("size") << QVariant(QSize(3, 4)) << "3 x 4";
    QTest::newRow("sizef") << QVariant(QSizeF(1.25, 4)) << "1.25 x 4";
    QTest::newRow("line") << QVariant(QLine(1, 2, 3, 4)) << "1, 2 -> 3, 4";
    QTest::newRow("linef") << QVariant(QLineF(0.5, 2, 3, 1.0 / 3)) << "0.5, 2 -> 3, 0.333333";
    QTest::newRow("point") << QVariant(QPoint(-1, 2)) << "-1, 2";
    QTest::newRow("pointf") << QVariant(QPointF(1.5, 2)) << "1.5, 2";
    QTest::newRow("identity transform") << QVariant(QTransform()) << "[1 0 0, 0 1 0, 0 0 1]";
    // The matrix is written row by row, which puts the translation 10, 20 into the last row.
    QTest::newRow("transform") << QVariant(QTransform(2, 0, 0, 0.5, 10, 20)) << "[2 0 0, 0 0.5 0, 10 20 1]";
    // fromValue keeps the type uchar; as a plain integer the value would be shown without its
    // character.
    QTest::newRow("unsigned char") << QVariant::fromValue(uchar(65)) << "65 'A'";
    QTest::newRow("identity matrix") << QVariant(QMatrix4x4()) << "[1 0 0 0, 0 1 0 0, 0 0 1 0, 0 0 0 1]";
    QTest::newRow("vector2d") << QVariant(QVector2D(0.125f, 7)) << "[0.125, 7]";
    QTest::newRow("vector3d") << QVariant(QVector3D(1, 2.5, -3)) << "[1, 2.5, -3]";
    QTest::newRow("vector4d") << QVariant(QVector4D(1, 2, 3, 4)) << "[1, 2, 3, 4]";
    // A set has no fixed order, so one entry keeps the expected text certain.
    QTest::newRow("byte array set") << QVariant::fromValue(QSet<QByteArray>{"Opacity"}) << "Opacity";
    QTest::newRow("enum") << QVariant::fromValue(Enums::ShapeType(2)) << "RectangleShape";
    // Flags are written as the names of the set bits joined with a bar, not as their number.
    QTest::newRow("flags") << QVariant::fromValue(Enums::TextAlign(Enums::Left | Enums::Center)) << "Left|Center";
    QTest::newRow("empty json object") << QVariant(QJsonObject()) << "<empty>";
    QTest::newRow("json array") << QVariant(QJsonArray{1, 2}) << "<2 entries>";
    QTest::newRow("json bool") << QVariant(QJsonValue(false)) << "false";
    QTest::newRow("json number") << QVariant(QJsonValue(1.0 / 3)) << "0.333333";
    QTest::newRow("json null") << QVariant(QJsonValue(QJsonValue::Null)) << "null";
    QTest::newRow("json string") << QVariant(QJsonValue("text")) << "text";
    // Undefined and null are different JSON values and keep different texts.
    QTest::newRow("json undefined") << QVariant(QJsonValue(QJsonValue::Undefined)) << "undefined";
    QTest::newRow("json nested object") << QVariant(QJsonValue(QJsonObject{{"a", 1}})) << "<1 entries>";
    QTest::newRow("variant list") << QVariant(QVariantList{1, "two", 3.0}) << "<3 entries>";
    QTest::newRow("empty variant list") << QVariant(QVariantList()) << "<empty>";
    QTest::newRow("variant map") << QVariant(QVariantMap{{"a", 1}, {"b", 2}}) << "<2 entries>";
    QTest::newRow("int") << QVariant(5) << "5";
    QTest::newRow("bool") << QVariant(true) << "true";
    QTest::newRow("double") << QVariant(0.1) << "0.1";
    QTest::newRow("string") << QVariant("Text 1") << "Text 1";
    QTest::newRow("colour") << QVariant(QColor(255, 0, 0)) << "#ff0000";
    // A picture has no short text. It gives the same empty string as the invalid variant below, so
    // the result does not tell the two apart.
    QTest::newRow("picture") << QVariant(QImage(2, 2, QImage::Format_ARGB32)) << "";
    QTest::newRow("invalid") << QVariant() << "";
}

void TestVariantDisplayString::texts()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(variantToDisplayString(value), text);
}

void TestVariantDisplayString::guiValues()
{
    QCOMPARE(variantToDisplayString(QCursor(Qt::CrossCursor)), QString("CrossCursor"));
    // An icon without pictures gets a text of its own instead of an empty size list.
    QCOMPARE(variantToDisplayString(QIcon()), QString("<no icon>"));
    QPixmap pixmap(16, 12);
    pixmap.fill(Qt::green);
    QIcon icon(pixmap);
    QPixmap larger(32, 24);
    larger.fill(Qt::green);
    // The icon now holds two sizes, and both must be listed. The smaller was added first, so the
    // check does not show whether the list follows size or order of adding.
    icon.addPixmap(larger);
    QCOMPARE(variantToDisplayString(icon), QString("16 x 12, 32 x 24"));

    QCOMPARE(variantToDisplayString(QGuiApplication::palette()), QString("<inherited>"));
    // This is a copy, so the change below does not touch the application's palette.
    QPalette custom = QGuiApplication::palette();
    // One changed role is enough for the palette to count as custom.
    custom.setColor(QPalette::Window, QColor(1, 2, 3));
    QCOMPARE(variantToDisplayString(custom), QString("<custom>"));
}

// The macro creates the application object before the tests run; pixmaps, cursors and the palette
// need it.
QTEST_MAIN(TestVariantDisplayString)
#include "tst_variantdisplaystring.moc"
