#pragma once

// What the editor's widget tests share: a main() with the library's
// application object and the editor's theme, and pointer input sent through
// the window system as a user's would arrive.

#include "editorthemedtest.h"

#include <QWidget>
#include <QWindow>

#include <qpa/qwindowsysteminterface.h>

namespace WidgetTest {

inline void sendMouse(QWidget *widget, QPoint pos, Qt::MouseButtons held, Qt::MouseButton button, QEvent::Type type)
{
    QWidget *window = widget->window();
    const QPoint local = widget->mapTo(window, pos);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window->windowHandle(), local, widget->mapToGlobal(pos), held, button, type);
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
