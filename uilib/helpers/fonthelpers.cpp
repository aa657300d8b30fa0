/*
 * Builds fonts sized in pixels and applies them to widgets, touching a widget only on a real
 * difference.
 */
#include "uilib/helpers/fonthelpers.h"

#include <QWidget>

QFont makeFont(int pixelSize, int weight, const QString &family)
{
    QFont font(family, -1, -1, false);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

void setWidgetFont(QWidget *widget, int pixelSize, int weight, const QString &family)
{
    if (!widget)
        return;
    QFont font = widget->font();
    bool changed = false;
    if (font.family() != family) {
        font.setFamily(family);
        changed = true;
    }
    // A font sized in points reports pixel size -1, so it counts as different and is switched to
    // pixels.
    if (font.pixelSize() != pixelSize) {
        font.setPixelSize(pixelSize);
        changed = true;
    }
    if (font.weight() != weight) {
        font.setWeight(weight);
        changed = true;
    }
    if (changed)
        widget->setFont(font);
}
