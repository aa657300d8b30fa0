/*
 * Builds and compares sets of state colours; the constructors fill the array in the order of the
 * Index values, which indexed access relies on.
 */
#include "uilib/style/statecolors.h"

// Draws nothing in the enabled states: base colours and overlays are transparent, and the invalid
// disabled entries ask for fading.
StateColors::StateColors()
    : StateColors(Qt::transparent, Qt::transparent, Qt::transparent, QColor(),
                  Qt::transparent, Qt::transparent, Qt::transparent, QColor())
{
}

StateColors::StateColors(const QColor &normal, const QColor &hovered, const QColor &pressed,
                         const QColor &disabled, const QColor &checked,
                         const QColor &checkedHovered, const QColor &checkedPressed,
                         const QColor &checkedDisabled)
    : colors{normal, hovered, pressed, disabled, checked, checkedHovered, checkedPressed,
             checkedDisabled}
{
}

bool StateColors::operator==(const StateColors &other) const
{
    // QColor equality includes the colour spec, so the same shade held as RGB and as HSV counts as
    // different.
    for (int i = 0; i < Count; ++i)
        if (colors[i] != other.colors[i])
            return false;
    return true;
}

StateColors makeStateColors(const QColor &c)
{
    return StateColors(c, Qt::transparent, Qt::transparent, QColor(),
                       c, Qt::transparent, Qt::transparent, QColor());
}
