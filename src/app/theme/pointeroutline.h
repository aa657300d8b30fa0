#pragma once

#include <QPainterPath>
#include <QSizeF>

class CBorder;

// Outlines of the pop-ups that point at what opened them: the border's
// rounded box, inset by its shadow margins, with a 12 x 6 triangle on the top
// edge (on the bottom edge when the pop-up sits above its anchor). The three
// differ only in where along the edge the pointer sits.
class PointerOutline
{
public:
    // Aimed at the centre of the window's parent widget.
    static QPainterPath atParent(CBorder *border, const QSizeF &size, qreal devicePixelRatio);
    // In the middle of the edge.
    static QPainterPath centred(CBorder *border, const QSizeF &size, qreal devicePixelRatio);
    // 20 pixels from the left end of the edge.
    static QPainterPath nearLeft(CBorder *border, const QSizeF &size, qreal devicePixelRatio);

    // The outline with the pointer's centre at x (logical pixels from the box's left).
    static QPainterPath outline(CBorder *border, const QSizeF &size, qreal devicePixelRatio, qreal x);

    static constexpr int pointerWidth = 12;
    static constexpr int pointerHeight = 6;
};
