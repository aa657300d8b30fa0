#pragma once

#include <QObject>

class QMouseEvent;

// Keeps the hover state of widgets right under top-level windows. The
// application hands it every mouse move delivered to a top-level window.
class HoverLeaveWorkaround : public QObject
{
    Q_OBJECT

public:
    explicit HoverLeaveWorkaround(QObject *parent = nullptr);

    // window is the QWindow that received event (a mouse move, already delivered).
    void onWindowMouseMove(QObject *window, QMouseEvent *event);
};
