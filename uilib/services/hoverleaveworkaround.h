#pragma once

#include <QObject>
#include <QPoint>

class QMouseEvent;

// Keeps the hover state of widgets right under top-level windows. The
// application hands it every mouse move delivered to a top-level window; it
// sets Qt::WA_UnderMouse on the widget under the cursor, sends the Enter and
// Leave events itself, and undoes a Leave that arrives while the cursor is
// still over the widget.
class HoverLeaveWorkaround : public QObject
{
    Q_OBJECT

public:
    explicit HoverLeaveWorkaround(QObject *parent = nullptr);
    ~HoverLeaveWorkaround() override;

    // window is the QWindow that received event (a mouse move, already delivered).
    void onWindowMouseMove(QObject *window, QMouseEvent *event);

    // Whether a window mouse move has been seen, and where the last one was.
    bool isActive() const;
    QPoint lastGlobalPos() const;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void recheckUnderMouse();

    struct Private;
    Private *d;
};
