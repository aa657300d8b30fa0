#include "app/properties.h"

#include "app/propertykeypool.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <memory>
#include <new>

namespace {

quint32 peekedInt(QDataStream &stream, const QByteArray &bytes, int offset)
{
    const uchar *p = reinterpret_cast<const uchar *>(bytes.constData()) + offset;
    return stream.byteOrder() == QDataStream::BigEndian ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
}

bool isSchemaType(int type)
{
    switch (type) {
    case QMetaType::UnknownType:
    case QMetaType::Bool: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::QString: case QMetaType::QByteArray:
    case QMetaType::QSize: case QMetaType::QSizeF: case QMetaType::QPoint: case QMetaType::QPointF:
    case QMetaType::QRect: case QMetaType::QRectF:
    case QMetaType::QColor: case QMetaType::QImage:
        return true;
    default:
        return type >= QMetaType::User;
    }
}

// Qt's readers of some value types (polygons among them) crash on a corrupt
// element count, so outside data may only hold the kinds of values that
// document objects use: plain values, colours, pictures, geometry and the
// program's own registered types. A value of another kind ends the reading.
bool nextVariantIsReadable(QDataStream &stream)
{
    QIODevice *device = stream.device();
    if (!device)
        return false;
    const QByteArray head = device->peek(8);
    if (head.size() < 4)
        return true; // the read fails by itself
    const quint32 id = peekedInt(stream, head, 0);
    const bool qt4 = stream.version() < QDataStream::Qt_5_0;
    if (qt4 && id == 135)
        return true; // the float of old streams
    if (id != (qt4 ? 127u : quint32(QMetaType::User)))
        return id < quint32(QMetaType::User) && isSchemaType(int(id));

    // A named type: the name decides what Qt's reader does.
    if (head.size() < 8)
        return true;
    const quint32 length = peekedInt(stream, head, 4);
    if (length == 0xFFFFFFFFu)
        return true;
    if (length > 1024)
        return false;
    const QByteArray named = device->peek(8 + int(length));
    if (named.size() < 8 + int(length))
        return true;
    return isSchemaType(QMetaType::type(named.mid(8).constData()));
}

} // namespace

QDataStream &writeProperties(QDataStream &stream, const Properties &properties)
{
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const QByteArray key(it.key().data(), it.key().size());
        stream << key.constData() << it.value();
    }
    return stream;
}

QDataStream &readProperties(QDataStream &stream, Properties &properties)
{
    properties.clear();
    while (stream.status() == QDataStream::Ok) {
        char *raw = nullptr;
        uint length = 0;
        QVariant value;
        try {
            // The C-string form: length, then the bytes with their closing zero,
            // which outside data may lack.
            stream.readBytes(raw, length);
            std::unique_ptr<char[]> key(raw);
            if (stream.status() == QDataStream::Ok && !nextVariantIsReadable(stream)) {
                stream.setStatus(QDataStream::ReadCorruptData);
                break;
            }
            stream >> value;
            // A value cut short leaves a half-read variant behind: drop it.
            if (key && value.isValid() && stream.status() == QDataStream::Ok)
                properties.insert(PropertyKeyPool::intern(key.get(), int(qstrnlen(key.get(), length))), value);
        } catch (const std::bad_alloc &) {
            // A corrupt count asked for more memory than there is.
            stream.setStatus(QDataStream::ReadCorruptData);
        }
    }
    return stream;
}

QDataStream &operator<<(QDataStream &stream, const Properties &properties)
{
    return writeProperties(stream, properties);
}

QDataStream &operator>>(QDataStream &stream, Properties &properties)
{
    return readProperties(stream, properties);
}
