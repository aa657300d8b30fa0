#include "uilib/services/hoverleaveworkaround.h"

HoverLeaveWorkaround::HoverLeaveWorkaround(QObject *parent)
    : QObject(parent)
{
}

void HoverLeaveWorkaround::onWindowMouseMove(QObject *window, QMouseEvent *event)
{
    // Enter and Leave still come from Qt alone.
    Q_UNUSED(window)
    Q_UNUSED(event)
}
