/*
 * Reduced pictures are kept at two levels: a cache object holds the copy it drew last, and a short
 * mutex-guarded list shared by the whole process holds recent ones, the latest used in front.
 * draw() tries its own copy, then the list, and rescales only when both fail. Pictures are told
 * apart by QImage::cacheKey(), which changes when the pixels are altered, so an outdated copy is
 * not found.
 */
#include "tools/scaledimagecache.h"

#include <QList>
#include <QMutex>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace Util {

namespace {

// Copies reduced a moment ago, for any cache: a few screens' worth, of
// pictures large enough to be worth keeping.
constexpr int StoreCount = 4;
constexpr qint64 StoredPixels = 2 * 1024 * 1024;

struct Stored
{
    qint64 sourceKey = 0;
    QImage scaled;
};

struct Store
{
    QMutex mutex;
    QList<Stored> entries;
};

Store &store()
{
    static Store shared;
    return shared;
}

QImage stored(const QImage &image, const QSize &size)
{
    Store &shared = store();
    QMutexLocker lock(&shared.mutex);
    for (int i = 0; i < shared.entries.size(); ++i) {
        const Stored &entry = shared.entries.at(i);
        if (entry.sourceKey == image.cacheKey() && entry.scaled.size() == size) {
            // A hit moves to the front, so keep() drops the entry unused longest. The result is
            // read anew because entry refers into the list just reordered.
            shared.entries.move(i, 0);
            return shared.entries.first().scaled;
        }
    }
    return QImage();
}

void keep(const QImage &image, const QImage &scaled)
{
    // The source's pixels count, not the copy's: 2000 x 1000 is too small, 2048 x 1024 just
    // reaches the limit.
    if (scaled.isNull() || qint64(image.width()) * image.height() < StoredPixels)
        return;
    Store &shared = store();
    QMutexLocker lock(&shared.mutex);
    shared.entries.prepend({image.cacheKey(), scaled});
    while (shared.entries.size() > StoreCount)
        shared.entries.removeLast();
}

} // namespace

void ScaledImageCache::draw(QPainter *painter, const QRectF &target, const QImage &image)
{
    const QRect t = target.toRect();
    // A 4000 x 3000 target at zoom 0.5 needs a 2000 x 1500 copy; at zoom 2, f stays 1 and the
    // painter enlarges.
    const double f = std::min(1.0, QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform()));
    const QSize size(qRound(t.width() * f), qRound(t.height() * f));
    if (image.isNull() || size.isEmpty())
        return;
    if (m_sourceKey != image.cacheKey() || m_scaled.size() != size) {
        m_lastReduced = false;
        if (size == image.size()) {
            m_scaled = image;
        } else {
            m_scaled = stored(image, size);
            if (m_scaled.isNull()) {
                m_scaled = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                m_lastReduced = true;
                keep(image, m_scaled);
            }
        }
        m_sourceKey = image.cacheKey();
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(t, m_scaled);
    painter->restore();
}

QImage ScaledImageCache::find(const QImage &image, const QSize &size)
{
    return image.isNull() ? QImage() : stored(image, size);
}

void ScaledImageCache::share(const QImage &image, const QImage &scaled)
{
    keep(image, scaled);
}

void ScaledImageCache::clear()
{
    // The shared list is untouched, so the next draw may still find its copy there.
    m_sourceKey = 0;
    m_scaled = QImage();
}

} // namespace Util
