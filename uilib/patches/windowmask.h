#pragma once

#include "uilib/platform/cwindowregion.h"

#include <QPainterPath>
#include <QPoint>
#include <QRegion>
#include <QSize>

class QWidget;

namespace Glob {

// Regions given here are in device pixels. While QApplication::widgetAt is
// patched, top-level windows are masked natively so that looking through them
// and their masks do not interfere; otherwise through QWidget::setMask.
void clearWindowMask(QWidget *widget);
void setWindowMask(QWidget *widget, const QRegion &deviceRegion);
void setWindowMaskFromPath(QWidget *widget, QSize size, QPoint offset, const QPainterPath &path,
                           double penWidth, bool inverted, bool whitePen);

// The set pixels of path painted on a bitmap of size at devicePixelRatio: the
// inside and outline, or with inverted everything but the inside; a white pen
// takes the outline away.
QRegion regionFromPath(double devicePixelRatio, QSize size, QPoint offset, const QPainterPath &path,
                       double penWidth, bool inverted, bool whitePen);
QRegion scaleRegion(const QRegion &region, double factor);

// Native region of the widget's top-level window; null removes it. Without
// redraw only where the window takes the mouse changes. The region is
// consumed, also when it cannot be applied.
void setWindowRegion(QWidget *widget, HRGN region, bool redraw);

} // namespace Glob
