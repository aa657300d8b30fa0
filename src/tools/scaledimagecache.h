#pragma once

#include <QImage>

class QPainter;
class QRectF;

namespace Util {

// Draws a picture as Util::drawImage does (reduced to the size it covers on
// the device, never above the target's size), but keeps the reduced copy, so
// repainting a large picture at the same zoom is a blit instead of a rescale.
class ScaledImageCache
{
public:
    void draw(QPainter *painter, const QRectF &target, const QImage &image);
    void clear();

    // The reduced copy of the last draw.
    QImage scaled() const { return m_scaled; }

private:
    qint64 m_sourceKey = 0;
    QImage m_scaled;
};

} // namespace Util
