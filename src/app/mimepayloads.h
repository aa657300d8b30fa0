#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>

class QMimeData;

// The kinds of data the editor moves by drag and drop and the clipboard.
enum class MimeKind : int {
    LayerItem = 1,
    UriList = 2,
    CollageItem = 4,
    Image = 8,
    CutOutImage = 16,
};

// A row of the layer list being dragged.
struct LayerItemDragData
{
    int index = -1;
    QPoint offset; // of the press point inside the row
};

// A picture dragged from one collage cell to another.
struct CollageItemDragData
{
    int index = -1;
    QString name;
    QString path;
    QPixmap pixmap; // the drag cursor's picture; never part of the payload
};

// The MIME type of a kind; empty for a value that is no kind.
QString mimeTypeOf(MimeKind kind);
bool mimeHasKind(const QMimeData *mime, MimeKind kind);

// Encoders give a new QMimeData that the caller's drag or clipboard takes
// over. Decoders accept only a complete payload of sane values; anything
// else (another program's data among it) gives the defaults.
QMimeData *encodeLayerItemMime(const LayerItemDragData &data);
QMimeData *encodeLayerItemMime(int index, const QPoint &offset);
LayerItemDragData decodeLayerItemMime(const QMimeData *mime);
QMimeData *encodeCollageItemMime(const CollageItemDragData &data);
CollageItemDragData decodeCollageItemMime(const QMimeData *mime);
QMimeData *encodeCutOutImageMime(const QPixmap &pixmap);
QPixmap decodeCutOutImageMime(const QMimeData *mime);
