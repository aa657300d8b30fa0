#ifndef UILIB_STYLE_ARROWPARAMS_H
#define UILIB_STYLE_ARROWPARAMS_H

#include <QMargins>
#include <QSize>

// Shape of a small arrow: its box, the room around it, where it points and
// how it is drawn (0 fills a triangle, a positive width strokes a chevron).
struct ArrowParams
{
    QSize size = QSize(0, 0);
    QMargins margins;
    Qt::ArrowType direction = Qt::DownArrow;
    double lineWidth = 0;

    ArrowParams() = default;
    ArrowParams(const QSize &size, const QMargins &margins, Qt::ArrowType direction,
                double lineWidth = 0)
        : size(size)
        , margins(margins)
        , direction(direction)
        , lineWidth(lineWidth)
    {
    }

    // The arrow's box with its margins; empty means no arrow at all.
    QSize outerSize() const
    {
        return QSize(size.width() + margins.left() + margins.right(),
                     size.height() + margins.top() + margins.bottom());
    }
    bool isEmpty() const { return outerSize().isEmpty(); }

    bool operator==(const ArrowParams &other) const
    {
        return size == other.size && margins == other.margins && direction == other.direction
            && lineWidth == other.lineWidth;
    }
    bool operator!=(const ArrowParams &other) const { return !(*this == other); }
};

#endif
