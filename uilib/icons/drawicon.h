#pragma once

#include <QColor>
#include <QRect>
#include <QSize>

class CAnimationWidget;
class CIcon;
class QPainter;

// One state of an icon aligned in rect; at fractional ratios the point is put
// on device pixels.
void drawIcon(CIcon *icon, QPainter *painter, const QRect &rect, Qt::Alignment alignment, const QSize &size,
              const QColor &tint, int state);
// The icon for the animation's current state.
void drawIconWithProgress(CIcon *icon, QPainter *painter, const QRect &rect, Qt::Alignment alignment,
                          const QSize &size, const QColor &tint, const CAnimationWidget *animation);
