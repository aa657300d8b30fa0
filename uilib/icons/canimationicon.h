#pragma once

#include <QRectF>

// The animated indicators of check boxes, radio buttons and toggle switches.
// They are drawn from the painted button's own animator, so one icon object
// serves every button that shows it.
namespace CAnimationIcon {

class CheckBoxIcon;
class RadioIcon;
class ToggleIcon;

// Makes the three indicators, lets the current theme set them up and hands
// them to the icon repository, which keeps any icon already under a path.
void registerIndicatorIcons();

// Each edge runs from from to to; the ends are exact.
QRectF interpolateRect(const QRectF &from, const QRectF &to, double t);

} // namespace CAnimationIcon
