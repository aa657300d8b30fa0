#ifndef UILIB_STYLE_STATECOLORS_H
#define UILIB_STYLE_STATECOLORS_H

#include <QColor>

// One colour per visual state. Hovered and pressed entries are overlays laid
// over the normal or checked colour; an invalid disabled entry means "fade by
// the disabled opacity".
struct StateColors
{
    enum Index {
        Normal = 0,
        Hovered = 1,
        Pressed = 2,
        Disabled = 3,
        Checked = 4,
        CheckedHovered = 5,
        CheckedPressed = 6,
        CheckedDisabled = 7,
        Count = 8
    };

    QColor colors[Count];

    StateColors();
    StateColors(const QColor &normal, const QColor &hovered, const QColor &pressed,
                const QColor &disabled, const QColor &checked, const QColor &checkedHovered,
                const QColor &checkedPressed, const QColor &checkedDisabled);

    QColor &operator[](int index) { return colors[index]; }
    const QColor &operator[](int index) const { return colors[index]; }

    bool operator==(const StateColors &other) const;
    bool operator!=(const StateColors &other) const { return !(*this == other); }
};

// Keeps c in every state, adds no overlays and fades when disabled.
StateColors makeStateColors(const QColor &c);

#endif
