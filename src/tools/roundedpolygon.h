#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QVector>

namespace Util {

// A closed outline whose corners may be rounded; radius 0 keeps a corner sharp.
class RoundedPolygon
{
public:
    struct Corner
    {
        QPointF point;
        double radius = 0;
    };

    void addCorner(const QPointF &point, double radius);
    const QVector<Corner> &corners() const { return m_corners; }
    QPainterPath path() const;

private:
    QPointF pointTowards(int from, int to) const;

    QVector<Corner> m_corners;
};

} // namespace Util
