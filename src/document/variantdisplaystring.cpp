/*
 * Describes a variant in two stages. byType handles the types it can switch on and reports through
 * its flag whether it did; otherwise byUserType tries further value types, then enum keys, JSON,
 * containers and at last the variant's own string conversion. The flag decides, not the text, so
 * an empty result of the first stage is final.
 */
#include "document/variantdisplaystring.h"

#include "tools/util.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLine>
#include <QLocale>
#include <QMatrix4x4>
#include <QPalette>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <QTransform>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>

namespace {

QString entries(int count)
{
    return count == 0 ? QStringLiteral("<empty>") : QStringLiteral("<%1 entries>").arg(count);
}

// Six significant digits hide the noise of float precision: 0.1f is about 0.100000001 as a double
// but prints as 0.1.
QString number(float value)
{
    return QString::number(value, 'g', 6);
}

QString byType(const QVariant &value, bool *handled)
{
    *handled = true;
    switch (int(value.type())) {
    case QVariant::StringList: {
        const QStringList list = value.toStringList();
        // A single string is shown itself, while longer lists are reduced to their count: three
        // strings give <3 entries>.
        return list.size() == 1 ? list.first() : entries(list.size());
    }
    case QVariant::Locale:
        return value.toLocale().name();
    case QVariant::Rect: {
        const QRect r = value.toRect();
        // Position first, then size: a rectangle at (10, 20), 300 wide and 200 high, gives "10, 20
        // 300 x 200".
        return QStringLiteral("%1, %2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    case QVariant::RectF: {
        const QRectF r = value.toRectF();
        return QStringLiteral("%1, %2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    case QVariant::Size: {
        const QSize s = value.toSize();
        return QStringLiteral("%1 x %2").arg(s.width()).arg(s.height());
    }
    case QVariant::SizeF: {
        const QSizeF s = value.toSizeF();
        return QStringLiteral("%1 x %2").arg(s.width()).arg(s.height());
    }
    case QVariant::Line: {
        const QLine l = value.toLine();
        // Start point, then end point, not a length or direction.
        return QStringLiteral("%1, %2 -> %3, %4").arg(l.x1()).arg(l.y1()).arg(l.x2()).arg(l.y2());
    }
    case QVariant::LineF: {
        const QLineF l = value.toLineF();
        return QStringLiteral("%1, %2 -> %3, %4").arg(l.x1()).arg(l.y1()).arg(l.x2()).arg(l.y2());
    }
    case QVariant::Point: {
        const QPoint p = value.toPoint();
        return QStringLiteral("%1, %2").arg(p.x()).arg(p.y());
    }
    case QVariant::PointF: {
        const QPointF p = value.toPointF();
        return QStringLiteral("%1, %2").arg(p.x()).arg(p.y());
    }
    case QVariant::Palette:
        // Inherited means equal to the application's palette at the time of the call, so the same
        // value can read differently after the application palette changes.
        return value.value<QPalette>() == QGuiApplication::palette() ? QStringLiteral("<inherited>")
                                                                      : QStringLiteral("<custom>");
    case QVariant::Icon: {
        const QIcon icon = value.value<QIcon>();
        if (icon.isNull())
            return QStringLiteral("<no icon>");
        QStringList sizes;
        // Each size becomes a variant and comes back through the Size case above, so an icon with
        // two sizes gives "16 x 16, 32 x 32". An icon that is not null but reports no sizes gives
        // an empty text, which still counts as handled.
        for (const QSize &size : icon.availableSizes(QIcon::Normal, QIcon::Off))
            sizes << variantToDisplayString(size);
        return sizes.join(QLatin1String(", "));
    }
    case QVariant::Cursor:
        return Util::enumKey(int(value.value<QCursor>().shape()), "Qt::CursorShape", nullptr);
    case QVariant::Transform: {
        const QTransform t = value.value<QTransform>();
        // Written row by row, so the identity reads "[1 0 0, 0 1 0, 0 0 1]" and a translation
        // shows up in the last row.
        return QStringLiteral("[%1 %2 %3, %4 %5 %6, %7 %8 %9]")
            .arg(t.m11()).arg(t.m12()).arg(t.m13())
            .arg(t.m21()).arg(t.m22()).arg(t.m23())
            .arg(t.m31()).arg(t.m32()).arg(t.m33());
    }
    default:
        *handled = false;
        // The empty text is only a placeholder here; the caller looks at the flag and goes on to
        // byUserType.
        return QString();
    }
}

QString byUserType(const QVariant &value)
{
    // Ids from qMetaTypeId are known only at run time and cannot be case labels, hence a chain of
    // comparisons. The specific types come first and the general conversions last.
    const int type = value.userType();
    if (type == QMetaType::UChar) {
        const uchar c = value.value<uchar>();
        // The number comes first, then the Latin-1 character: 65 gives "65 'A'".
        return QStringLiteral("%1 '%2'").arg(int(c)).arg(QChar::fromLatin1(char(c)));
    }
    if (type == QMetaType::QMatrix4x4) {
        const QMatrix4x4 m = value.value<QMatrix4x4>();
        QStringList rows;
        for (int i = 0; i < 4; ++i) {
            const QVector4D row = m.row(i);
            // Spaces separate the numbers within a row and commas the rows, the same pattern as
            // for a QTransform.
            rows << QStringList{number(row.x()), number(row.y()), number(row.z()), number(row.w())}.join(' ');
        }
        return QLatin1Char('[') + rows.join(QLatin1String(", ")) + QLatin1Char(']');
    }
    if (type == QMetaType::QVector2D) {
        const QVector2D v = value.value<QVector2D>();
        return QStringLiteral("[%1, %2]").arg(number(v.x()), number(v.y()));
    }
    if (type == QMetaType::QVector3D) {
        const QVector3D v = value.value<QVector3D>();
        return QStringLiteral("[%1, %2, %3]").arg(number(v.x()), number(v.y()), number(v.z()));
    }
    if (type == QMetaType::QVector4D) {
        const QVector4D v = value.value<QVector4D>();
        return QStringLiteral("[%1, %2, %3, %4]").arg(number(v.x()), number(v.y()), number(v.z()), number(v.w()));
    }
    if (type == qMetaTypeId<QSet<QByteArray>>()) {
        QStringList texts;
        // A QSet has no defined order, so equal sets may list their entries differently.
        for (const QByteArray &entry : value.value<QSet<QByteArray>>())
            texts << QString::fromUtf8(entry);
        return texts.join(QLatin1String(", "));
    }

    // Tried before the general conversions below, so a value with a key name is shown by that
    // name; an empty key means that the search goes on.
    const QString key = Util::enumKey(value, nullptr, nullptr);
    if (!key.isEmpty())
        return key;

    if (type == QMetaType::QJsonObject)
        return entries(value.toJsonObject().size());
    if (type == QMetaType::QJsonArray)
        return entries(value.toJsonArray().size());
    if (type == QMetaType::QJsonValue) {
        const QJsonValue json = value.toJsonValue();
        // Simple JSON values show their content, while arrays and objects show only their number
        // of entries, as they do outside a QJsonValue.
        switch (json.type()) {
        case QJsonValue::Bool:
            return json.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QJsonValue::Double:
            return QString::number(json.toDouble(), 'g', 6);
        case QJsonValue::Null:
            return QStringLiteral("null");
        case QJsonValue::Array:
            return entries(json.toArray().size());
        case QJsonValue::Object:
            return entries(json.toObject().size());
        case QJsonValue::String:
            return json.toString();
        default:
            return QStringLiteral("undefined");
        }
    }

    // Values that also convert to a string are left out here and reach toString() below, which
    // tells more than a count would.
    if (value.canConvert<QVariantList>() && !value.canConvert<QString>())
        return entries(value.value<QSequentialIterable>().size());
    // The iterable counts the entries without copying the container into a QVariantHash.
    if (value.canConvert<QVariantHash>())
        return entries(value.value<QAssociativeIterable>().size());
    // A type without a string conversion ends up as an empty text.
    return value.toString();
}

} // namespace

QString variantToDisplayString(const QVariant &value)
{
    bool handled = false;
    const QString text = byType(value, &handled);
    return handled ? text : byUserType(value);
}
