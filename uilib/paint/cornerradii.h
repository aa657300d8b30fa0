/*
 * Holds four integer corner radii as a constexpr value, zero unless set, with tests for no
 * rounding and for equal rounding.
 */
#pragma once

// Corner radii of a box, clockwise from the top-left corner.
struct CornerRadii
{
    int topLeft = 0;
    int topRight = 0;
    int bottomRight = 0;
    int bottomLeft = 0;

    constexpr CornerRadii() = default;
    // Explicit, so that a bare int does not turn into radii unnoticed.
    constexpr explicit CornerRadii(int all)
        : topLeft(all), topRight(all), bottomRight(all), bottomLeft(all)
    {
    }
    constexpr CornerRadii(int tl, int tr, int br, int bl)
        : topLeft(tl), topRight(tr), bottomRight(br), bottomLeft(bl)
    {
    }

    constexpr bool isNull() const { return !topLeft && !topRight && !bottomRight && !bottomLeft; }
    // Also true when all four are zero; test isNull first where that case differs.
    constexpr bool isUniform() const
    {
        return topLeft == topRight && topLeft == bottomRight && topLeft == bottomLeft;
    }
    constexpr bool operator==(const CornerRadii &o) const
    {
        return topLeft == o.topLeft && topRight == o.topRight && bottomRight == o.bottomRight
            && bottomLeft == o.bottomLeft;
    }
    constexpr bool operator!=(const CornerRadii &o) const { return !(*this == o); }
};
