#include "tools/scaledimagecache.h"

#include <QMutex>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>
#include <cstring>

namespace Util {

namespace {

// Tiles of the picture compared between two draws, in source pixels.
constexpr int TileSize = 128;
// Copies reduced a moment ago, for any cache: a few screens' worth.
constexpr int StoreCount = 4;

struct Store
{
    QMutex mutex;
    QList<ScaledImageCache::Entry> entries;
};

Store &store()
{
    static Store shared;
    return shared;
}

bool isTileable(const QImage &image)
{
    return image.depth() % 8 == 0 && image.colorCount() == 0;
}

// One value per tile, from every byte of its pixels: a tile that changed
// gives another value but for a chance too small to count.
QVector<quint64> tileHashes(const QImage &image)
{
    if (!isTileable(image))
        return {};
    const int columns = (image.width() + TileSize - 1) / TileSize;
    const int rows = (image.height() + TileSize - 1) / TileSize;
    QVector<quint64> tiles(columns * rows, 0);
    const int bytesPerPixel = image.depth() / 8;
    const qsizetype tileBytes = qsizetype(TileSize) * bytesPerPixel;
    const qsizetype rowBytes = qsizetype(image.width()) * bytesPerPixel;
    constexpr quint64 prime = 0x9e3779b97f4a7c15ULL;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        quint64 *tile = tiles.data() + qsizetype(y / TileSize) * columns;
        for (int column = 0; column < columns; ++column) {
            const qsizetype from = column * tileBytes;
            const qsizetype end = std::min(rowBytes, from + tileBytes);
            quint64 h = tile[column] ^ (quint64(y) * prime);
            qsizetype i = from;
            for (; i + 8 <= end; i += 8) {
                quint64 word;
                std::memcpy(&word, line + i, 8);
                h = (h ^ word) * prime;
            }
            for (; i < end; ++i)
                h = (h ^ line[i]) * prime;
            tile[column] = h ^ (h >> 29);
        }
    }
    return tiles;
}

QImage reducedWhole(const QImage &image, const QSize &size)
{
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

void ScaledImageCache::draw(QPainter *painter, const QRectF &target, const QImage &image)
{
    const QRect t = target.toRect();
    const double f = std::min(1.0, QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform()));
    const QSize size(qRound(t.width() * f), qRound(t.height() * f));
    if (image.isNull() || size.isEmpty())
        return;
    if (m_sourceKey != image.cacheKey() || m_scaled.size() != size) {
        reduce(image, size);
        m_sourceKey = image.cacheKey();
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(t, m_scaled);
    painter->restore();
}

void ScaledImageCache::reduce(const QImage &image, const QSize &size)
{
    m_lastReduced = QRect();
    m_lastWhole = false;
    if (size == image.size()) {
        m_scaled = image;
        m_entry = Entry();
        return;
    }
    Store &shared = store();
    {
        QMutexLocker lock(&shared.mutex);
        for (int i = 0; i < shared.entries.size(); ++i) {
            const Entry &entry = shared.entries.at(i);
            if (entry.sourceKey == image.cacheKey() && entry.scaled.size() == size) {
                m_entry = entry;
                m_scaled = entry.scaled;
                shared.entries.move(i, 0);
                return;
            }
        }
    }

    const QVector<quint64> tiles = tileHashes(image);
    QRect changed;
    const bool comparable = !tiles.isEmpty() && m_entry.tiles.size() == tiles.size()
                            && m_entry.sourceSize == image.size() && m_entry.sourceFormat == image.format()
                            && m_entry.scaled.size() == size;
    if (comparable) {
        const int columns = (image.width() + TileSize - 1) / TileSize;
        for (int i = 0; i < tiles.size(); ++i) {
            if (tiles.at(i) != m_entry.tiles.at(i))
                changed |= QRect((i % columns) * TileSize, (i / columns) * TileSize, TileSize, TileSize);
        }
        changed &= image.rect();
    }
    QImage scaled;
    if (comparable && 2 * qint64(changed.width()) * changed.height() < qint64(image.width()) * image.height()) {
        scaled = m_entry.scaled;
        if (!changed.isEmpty()) {
            // The part on screen that the changed pixels reach, a pixel wider
            // for the filter, reduced from the source pixels under it.
            const double rx = double(image.width()) / size.width();
            const double ry = double(image.height()) / size.height();
            const QRect part = QRect(QPoint(int(std::floor(changed.left() / rx)) - 1, int(std::floor(changed.top() / ry)) - 1),
                                     QPoint(int(std::ceil((changed.right() + 1) / rx)), int(std::ceil((changed.bottom() + 1) / ry))))
                               & QRect(QPoint(0, 0), size);
            const QRect from = QRect(QPoint(int(std::floor(part.left() * rx)), int(std::floor(part.top() * ry))),
                                     QPoint(std::min(image.width(), int(std::ceil((part.right() + 1) * rx))) - 1,
                                            std::min(image.height(), int(std::ceil((part.bottom() + 1) * ry))) - 1));
            const QImage piece = image.copy(from).scaled(part.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            if (piece.isNull() || scaled.isNull()) {
                scaled = reducedWhole(image, size);
                m_lastWhole = true;
            } else {
                QPainter painter(&scaled);
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                painter.drawImage(part.topLeft(), piece);
                painter.end();
                m_lastReduced = part;
            }
        }
    } else {
        scaled = reducedWhole(image, size);
        m_lastWhole = true;
    }
    m_scaled = scaled;
    m_entry.sourceKey = image.cacheKey();
    m_entry.sourceSize = image.size();
    m_entry.sourceFormat = image.format();
    m_entry.scaled = scaled;
    m_entry.tiles = tiles;
    if (scaled.isNull())
        return;
    QMutexLocker lock(&shared.mutex);
    shared.entries.prepend(m_entry);
    while (shared.entries.size() > StoreCount)
        shared.entries.removeLast();
}

void ScaledImageCache::clear()
{
    m_sourceKey = 0;
    m_scaled = QImage();
    m_entry = Entry();
}

} // namespace Util
