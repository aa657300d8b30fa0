#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// The window system's interactive move and resize of a top-level window, done
// by the window itself: it works without a window manager. The caller feeds
// it the pointer's global position while the button is held.
class CSizeMoveLoop
{
public:
    enum Edge { NoEdge = 0, Left = 1, Top = 2, Right = 4, Bottom = 8 };

    // edges 0 moves the window; otherwise the given edges follow the pointer.
    CSizeMoveLoop(QWidget *window, int edges, const QPoint &globalStart);

    int edges() const;
    bool isMove() const;
    // The geometry for the pointer at globalPos, within the window's minimum
    // and maximum sizes; the opposite edges stay where they are.
    QRect geometryAt(const QPoint &globalPos) const;
    void moveTo(const QPoint &globalPos);

private:
    QWidget *m_window;
    int m_edges;
    QPoint m_start;
    QRect m_startGeometry;
};
