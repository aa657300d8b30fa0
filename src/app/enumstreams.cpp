/*
 * Streams four of the shared enumerations as 32-bit integers, with both directions going through
 * one pair of templates so that the stored size cannot differ between writing and reading.
 * Changing an enumerator's number changes the meaning of data already written.
 */
#include "app/enumstreams.h"

#include <QDataStream>

namespace {

template<typename E>
QDataStream &writeEnum(QDataStream &stream, E value)
{
    return stream << qint32(value);
}

template<typename E>
QDataStream &readEnum(QDataStream &stream, E &value)
{
    // A number without an enumerator is passed on unchecked. A failed read gives 0, which is Small
    // for ArrowType but no named value for TextAlign, so the stream's status tells the two cases
    // apart.
    qint32 number = 0;
    stream >> number;
    value = static_cast<E>(number);
    return stream;
}

} // namespace

QDataStream &operator<<(QDataStream &stream, Enums::ShapeType value) { return writeEnum(stream, value); }
QDataStream &operator>>(QDataStream &stream, Enums::ShapeType &value) { return readEnum(stream, value); }
QDataStream &operator<<(QDataStream &stream, Enums::TextAlign value) { return writeEnum(stream, value); }
QDataStream &operator>>(QDataStream &stream, Enums::TextAlign &value) { return readEnum(stream, value); }
QDataStream &operator<<(QDataStream &stream, Enums::DrawingType value) { return writeEnum(stream, value); }
QDataStream &operator>>(QDataStream &stream, Enums::DrawingType &value) { return readEnum(stream, value); }
QDataStream &operator<<(QDataStream &stream, Enums::ArrowType value) { return writeEnum(stream, value); }
QDataStream &operator>>(QDataStream &stream, Enums::ArrowType &value) { return readEnum(stream, value); }
