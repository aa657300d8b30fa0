#pragma once

#include <QImage>
#include <QRect>
#include <QVector>

class QPainter;
class QRectF;

namespace Util {

// Draws a picture as Util::drawImage does (reduced to the size it covers on
// the device, never above the target's size), but keeps the reduced copy, so
// repainting a large picture at the same zoom is a blit instead of a rescale.
// A picture that differs from the last one only in a part (a stroke, a box
// undone) has only that part reduced again, and a picture reduced a moment
// ago, by this cache or another (the step undone, the layer over the item),
// is not reduced again.
class ScaledImageCache
{
public:
    void draw(QPainter *painter, const QRectF &target, const QImage &image);
    void clear();

    // The reduced copy of the last draw.
    QImage scaled() const { return m_scaled; }
    // Of the last draw's picture, the box reduced again (empty when its copy
    // was found or reduced whole): what a draw cost.
    QRect lastReduced() const { return m_lastReduced; }
    bool lastReducedWhole() const { return m_lastWhole; }

    // A mix of each tile's pixels; public for the shared store.
    struct Entry
    {
        qint64 sourceKey = 0;
        QSize sourceSize;
        QImage::Format sourceFormat = QImage::Format_Invalid;
        QImage scaled;
        QVector<quint64> tiles;
    };

private:
    void reduce(const QImage &image, const QSize &size);

    qint64 m_sourceKey = 0;
    QImage m_scaled;
    Entry m_entry;
    QRect m_lastReduced;
    bool m_lastWhole = false;
};

} // namespace Util
