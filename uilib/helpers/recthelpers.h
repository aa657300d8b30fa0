#pragma once

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include "uilib/platform/cnativepoint.h"

class QScreen;
class QWidget;

// Keeps rect on the screen of reference; with step > 1 the usable height less
// twice the margin becomes a multiple of step.
QRect fitToScreen(const QRect &reference, const QRect &rect, int step, int margin);
// offset.x() is the gap from the anchor, offset.y() the shift along the side.
QRect placeBeside(const QRect &anchor, const QRect &rect, Qt::Edge side, int alignment, QPoint offset);
QRect alignedRect(int alignment, const QRect &outer, QSize size, bool clip);
QRectF alignedRectF(int alignment, const QRectF &outer, QSizeF size, bool clip);
QRect fitRect(const QRect &rect, const QRect &bounds, Qt::AspectRatioMode mode);
QRect globalRect(QWidget *widget);
QPoint nativeToWidgetPos(QWidget *widget, CNativePoint nativePos);
// Like QGuiApplication::screenAt, but a point on the line just right of or below
// a screen still counts as on it.
QScreen *screenAt(const QPoint &globalPos);
