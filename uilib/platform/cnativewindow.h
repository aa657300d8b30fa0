#pragma once

#include <QRect>
#include <QtGui/qwindowdefs.h>

class QWidget;

// What the window system knows of a top-level widget's native window, in
// native (device) pixels.
enum class NativeMetric {
    PaddedBorder, // extra width of a sizing border
    FrameHeight,  // height of a sizing border
    CaptionHeight,
};

// The system's metrics at 96 dpi; scaling them is the caller's business.
int nativeMetric(NativeMetric metric);

// 0 while the widget's window has no native window.
WId nativeWindowHandle(const QWidget *widget);
// The native window's rectangle on the virtual desktop; empty without one.
QRect nativeWindowRect(const QWidget *widget);
// A native event (as QWidget::nativeEvent gets it) that tells that window's
// position or size changed.
bool isNativeGeometryChange(const QByteArray &eventType, const void *message, WId window);
