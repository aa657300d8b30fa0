/*
 * Packs the editor's drag and clipboard data into QMimeData and reads it back. Each encoder
 * streams its fields into a byte array stored under the kind's MIME type, and the matching decoder
 * reads them in the same order and integer widths, so the two sides of a pair must change
 * together. Decoders test the stream status before giving out a value, which is how foreign data
 * ends in the defaults.
 */
#include "app/mimepayloads.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QImageReader>
#include <QMimeData>

namespace {

// No cut-out is larger than a picture the editor can hold.
constexpr qint64 maxCutOutPixels = qint64(16384) * 16384;

QMimeData *mimeWith(MimeKind kind, const QByteArray &payload)
{
    auto *mime = new QMimeData;
    mime->setData(mimeTypeOf(kind), payload);
    return mime;
}

// A null mime and an absent format both give an empty array, on which a decoder's first read
// fails.
QByteArray payloadOf(const QMimeData *mime, MimeKind kind)
{
    return mime ? mime->data(mimeTypeOf(kind)) : QByteArray();
}

} // namespace

QString mimeTypeOf(MimeKind kind)
{
    switch (kind) {
    case MimeKind::LayerItem:
        return QStringLiteral("keshstudio/layeritem");
    case MimeKind::UriList:
        return QStringLiteral("text/uri-list");
    case MimeKind::CollageItem:
        return QStringLiteral("keshstudio/collageitem");
    case MimeKind::Image:
        return QStringLiteral("keshstudio/image");
    case MimeKind::CutOutImage:
        return QStringLiteral("keshstudio/cutoutimage");
    }
    return QString();
}

bool mimeHasKind(const QMimeData *mime, MimeKind kind)
{
    return mime && mime->hasFormat(mimeTypeOf(kind));
}

QMimeData *encodeLayerItemMime(const LayerItemDragData &data)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    // The fixed qint32 matches the decoder; with the point's two 32-bit numbers the payload is 12
    // bytes long.
    out << qint32(data.index) << data.offset;
    return mimeWith(MimeKind::LayerItem, payload);
}

QMimeData *encodeLayerItemMime(int index, const QPoint &offset)
{
    return encodeLayerItemMime(LayerItemDragData{index, offset});
}

LayerItemDragData decodeLayerItemMime(const QMimeData *mime)
{
    const QByteArray payload = payloadOf(mime, MimeKind::LayerItem);
    QDataStream in(payload);
    qint32 index = -1;
    QPoint offset;
    in >> index >> offset;
    // A failed read sets index to 0, which looks like a real row, so the sign test alone would not
    // catch it.
    if (in.status() != QDataStream::Ok || index < 0)
        return LayerItemDragData();
    return LayerItemDragData{index, offset};
}

QMimeData *encodeCollageItemMime(const CollageItemDragData &data)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << qint32(data.index) << data.name << data.path;
    return mimeWith(MimeKind::CollageItem, payload);
}

CollageItemDragData decodeCollageItemMime(const QMimeData *mime)
{
    const QByteArray payload = payloadOf(mime, MimeKind::CollageItem);
    QDataStream in(payload);
    CollageItemDragData data;
    qint32 index = -1;
    in >> index >> data.name >> data.path;
    // By now data may be half filled, so a failure returns a fresh default instead.
    if (in.status() != QDataStream::Ok || index < 0)
        return CollageItemDragData();
    data.index = index;
    return data;
}

QMimeData *encodeCutOutImageMime(const QPixmap &pixmap)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    // QDataStream writes a pixmap as a qint32 flag, 0 for a null one, then a PNG; the decoder
    // takes these apart by hand.
    out << pixmap;
    return mimeWith(MimeKind::CutOutImage, payload);
}

QPixmap decodeCutOutImageMime(const QMimeData *mime)
{
    QByteArray payload = payloadOf(mime, MimeKind::CutOutImage);
    // The stream and the image reader share this buffer: after the flag is read, its position is
    // at the PNG's first byte.
    QBuffer buffer(&payload);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    qint32 hasPicture = 0;
    in >> hasPicture;
    if (in.status() != QDataStream::Ok || hasPicture == 0)
        return QPixmap();

    // Only the PNG the editor writes, and only of a size it could have cut:
    // the picture's header is checked before anything is decoded.
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    // Multiplied as qint64: a header claiming 100000x100000 gives 10000000000, over the limit of
    // 268435456, where an int would overflow.
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > maxCutOutPixels)
        return QPixmap();
    const QImage image = reader.read();
    if (image.isNull() || image.size() != size)
        return QPixmap();
    return QPixmap::fromImage(image);
}
