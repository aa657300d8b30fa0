/*
 * Computes the window's geometry from the pointer's total travel since the start, not from step to
 * step, so clamping at a size limit leaves no drift when the pointer comes back. The constructor
 * takes the snapshot that geometryAt works from and moveTo applies.
 */
#include "uilib/platform/csizemoveloop.h"

#include <QWidget>

CSizeMoveLoop::CSizeMoveLoop(QWidget *window, int edges, const QPoint &globalStart)
    : m_window(window)
    , m_edges(edges)
    , m_start(globalStart)
    , m_startGeometry(window ? window->geometry() : QRect())
{
}

int CSizeMoveLoop::edges() const
{
    return m_edges;
}

bool CSizeMoveLoop::isMove() const
{
    return m_edges == NoEdge;
}

QRect CSizeMoveLoop::geometryAt(const QPoint &globalPos) const
{
    const QPoint delta = globalPos - m_start;
    QRect r = m_startGeometry;
    if (isMove() || !m_window) {
        r.translate(delta);
        return r;
    }
    const QSize minimum = m_window->minimumSize();
    const QSize maximum = m_window->maximumSize();
    if (m_edges & (Left | Right)) {
        const int wanted = m_startGeometry.width() + ((m_edges & Left) ? -delta.x() : delta.x());
        // The upper bound is raised to the minimum because qBound needs ordered limits.
        const int width = qBound(minimum.width(), wanted, qMax(minimum.width(), maximum.width()));
        // QRect::right() is left + width - 1, hence the + 1. From left 100 and width 300, a pull
        // 40 to the left wants 340: 399 + 1 - 340 puts the left edge at 60.
        if (m_edges & Left)
            r.setLeft(m_startGeometry.right() + 1 - width);
        else
            r.setWidth(width);
    }
    if (m_edges & (Top | Bottom)) {
        const int wanted = m_startGeometry.height() + ((m_edges & Top) ? -delta.y() : delta.y());
        const int height = qBound(minimum.height(), wanted, qMax(minimum.height(), maximum.height()));
        if (m_edges & Top)
            r.setTop(m_startGeometry.bottom() + 1 - height);
        else
            r.setHeight(height);
    }
    return r;
}

void CSizeMoveLoop::moveTo(const QPoint &globalPos)
{
    if (!m_window)
        return;
    const QRect r = geometryAt(globalPos);
    if (isMove()) {
        if (r.topLeft() != m_window->pos())
            m_window->move(r.topLeft());
    } else if (r != m_window->geometry()) {
        m_window->setGeometry(r);
    }
}
