#pragma once

#include <QColor>

#include "uilib/style/statecolors.h"

class CAnimationWidget;

// The colour of a state set for the animator's current progress values:
// hovered and pressed entries are overlays faded in by the hover progress,
// the disabled entry replaces the colour or fades it by the animator's opacity.
QColor mixStateColor(const StateColors &colors, const CAnimationWidget *animation);

// Interpolates the squares of the components, which keeps mid-way colours
// from turning muddy.
QColor interpolateColor(const QColor &from, const QColor &to, double t);
// Source-over compositing of top over bottom.
QColor blendColorOver(const QColor &bottom, const QColor &top);
