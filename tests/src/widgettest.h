#pragma once

// What the editor's widget tests share: a main() with the library's
// application object and the editor's theme, and pointer input sent through
// the window system as a user's would arrive.

#include "editorthemedtest.h"

#include <QWidget>
#include <QWindow>

#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qwindowsysteminterface.h>

namespace WidgetTest {

// The window system speaks in device pixels: on a scaled screen the
// widget's own pixels are turned into them first.
inline void sendMouse(QWidget *widget, QPoint pos, Qt::MouseButtons held, Qt::MouseButton button, QEvent::Type type)
{
    QWidget *window = widget->window();
    QWindow *handle = window->windowHandle();
    const QPointF local = QHighDpi::toNativeLocalPosition(QPointF(widget->mapTo(window, pos)), handle);
    const QPointF global = QHighDpi::toNativePixels(QPointF(widget->mapToGlobal(pos)), handle);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(handle, local, global, held,
                                                                                         button, type);
}

// Moves off the widget first, so that the move onto it enters it.
inline void moveTo(QWidget *widget, QPoint pos)
{
    sendMouse(widget->window(), QPoint(0, 0), Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
    sendMouse(widget, pos, Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
}

inline void press(QWidget *widget, QPoint pos)
{
    sendMouse(widget, pos, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
}

inline void release(QWidget *widget, QPoint pos)
{
    sendMouse(widget, pos, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

inline void click(QWidget *widget, QPoint pos)
{
    moveTo(widget, pos);
    press(widget, pos);
    release(widget, pos);
}

inline void click(QWidget *widget)
{
    click(widget, widget->rect().center());
}

inline void drag(QWidget *widget, QPoint from, QPoint to)
{
    moveTo(widget, from);
    press(widget, from);
    sendMouse(widget, to, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    release(widget, to);
}

inline bool showAndActivate(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace WidgetTest
