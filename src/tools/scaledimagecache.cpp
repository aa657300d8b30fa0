#include "tools/scaledimagecache.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace Util {

void ScaledImageCache::draw(QPainter *painter, const QRectF &target, const QImage &image)
{
    const QRect t = target.toRect();
    const double f = std::min(1.0, QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform()));
    const QSize size(qRound(t.width() * f), qRound(t.height() * f));
    if (image.isNull() || size.isEmpty())
        return;
    if (m_sourceKey != image.cacheKey() || m_scaled.size() != size) {
        m_scaled = size == image.size() ? image
                                        : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_sourceKey = image.cacheKey();
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(t, m_scaled);
    painter->restore();
}

void ScaledImageCache::clear()
{
    m_sourceKey = 0;
    m_scaled = QImage();
}

} // namespace Util
