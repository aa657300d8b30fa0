/*
 * Corners are joined in the order added into one closed path: a sharp corner ends a line, a
 * rounded one is a quadratic curve pulled towards the corner point. Fewer than three corners give
 * an empty path.
 */
#include "tools/roundedpolygon.h"

#include "tools/util.h"

#include <algorithm>

namespace Util {

void RoundedPolygon::addCorner(const QPointF &point, double radius)
{
    m_corners.append({point, radius});
}

// On an edge of 10, radius 3 gives c = 0.3, a point 3 from the corner; radius 8 stops at 0.5, so
// the two roundings of an edge can meet but not cross.
QPointF RoundedPolygon::pointTowards(int from, int to) const
{
    const QPointF &p = m_corners.at(from).point;
    const QPointF &q = m_corners.at(to).point;
    const double length = distance(p, q);
    // Never use more than half of an edge for one rounding.
    const double c = length > 0 ? std::min(0.5, m_corners.at(from).radius / length) : 0.5;
    return (1 - c) * p + c * q;
}

QPainterPath RoundedPolygon::path() const
{
    QPainterPath path;
    const int n = m_corners.size();
    if (n <= 2)
        return path;

    const auto next = [n](int i) { return (i + 1) % n; };
    const auto previous = [n](int i) { return (i + n - 1) % n; };

    if (m_corners.at(0).radius == 0)
        path.moveTo(m_corners.at(0).point);
    else
        path.moveTo(pointTowards(0, next(0)));

    // Corner 0 comes last, at i = n, and brings the outline back to its start.
    for (int i = 1; i <= n; ++i) {
        const int j = i % n;
        const Corner &corner = m_corners.at(j);
        if (corner.radius == 0) {
            path.lineTo(corner.point);
        } else {
            path.lineTo(pointTowards(j, previous(j)));
            path.quadTo(corner.point, pointTowards(j, next(j)));
        }
    }
    return path;
}

} // namespace Util
