#pragma once

#include <QImage>

class QPainter;
class QRectF;

namespace Util {

// Draws a picture as Util::drawImage does (reduced to the size it covers on
// the device, never above the target's size), but keeps the reduced copy, so
// repainting a large picture at the same zoom is a blit instead of a rescale.
// A large picture reduced a moment ago at that size, by this cache or another
// (the layer over the item, the picture a step undone gives back), is not
// reduced again.
class ScaledImageCache
{
public:
    void draw(QPainter *painter, const QRectF &target, const QImage &image);
    void clear();

    // The copy of image reduced to size a moment ago, or a null image.
    static QImage find(const QImage &image, const QSize &size);
    // What image looks like reduced, made by the caller as the picture
    // changed: the next draw of it at that size takes it as it is.
    static void share(const QImage &image, const QImage &scaled);

    // The reduced copy of the last draw.
    QImage scaled() const { return m_scaled; }
    // Whether the last draw that made a copy reduced the picture itself,
    // rather than finding one made a moment ago.
    bool lastReduced() const { return m_lastReduced; }

private:
    qint64 m_sourceKey = 0;
    QImage m_scaled;
    bool m_lastReduced = false;
};

} // namespace Util
