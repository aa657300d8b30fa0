/*
 * Makes the shadow record usable as a property value: compared field by field, wrapped in a
 * QVariant and streamed. Both variant conversions register the type first, so callers need no
 * set-up of their own.
 */
#include "document/shadow.h"

#include "document/propertyvalue.h"

#include <QDataStream>

namespace Shadow {

bool Data::operator==(const Data &other) const
{
    return enabled == other.enabled && blurRadius == other.blurRadius && opacity == other.opacity
        && xOffset == other.xOffset && yOffset == other.yOffset;
}

int registerMetaType()
{
    // The static initialiser runs once; later calls return the stored id.
    static const int id = [] {
        const int type = qRegisterMetaType<Data>("Shadow::Data");
        QMetaType::registerEqualsComparator<Data>();
        return type;
    }();
    return id;
}

Data fromVariant(const QVariant &value)
{
    registerMetaType();
    return propertyValue<Data>(value);
}

QVariant toVariant(const Data &data)
{
    registerMetaType();
    return QVariant::fromValue(data);
}

QDataStream &operator<<(QDataStream &stream, const Data &data)
{
    // The order and the 32-bit radius form the stored layout, so the reader must change together
    // with this line.
    return stream << data.enabled << qint32(data.blurRadius) << data.opacity << data.xOffset << data.yOffset;
}

QDataStream &operator>>(QDataStream &stream, Data &data)
{
    Data read;
    qint32 radius = 0;
    stream >> read.enabled >> radius >> read.opacity >> read.xOffset >> read.yOffset;
    read.blurRadius = radius;
    // A record cut short stays what it was.
    if (stream.status() == QDataStream::Ok)
        data = read;
    return stream;
}

} // namespace Shadow
