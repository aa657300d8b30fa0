#pragma once

#include <QObject>
#include <QPoint>
#include <QScopedPointer>

class QAbstractNativeEventFilter;
class QWindow;

// The GUI thread's mouse hook: a procedure that sees button presses and moves
// on their way to the application's windows, in native screen pixels, before
// any widget does, also presses on windows that a modal dialog blocks. It
// never stops an event.
class CMouseHook : public QObject
{
    Q_OBJECT

public:
    enum Message {
        NoMessage, // not reported: releases, double clicks, wheel, non-client moves, extra buttons
        LeftButtonDown,
        RightButtonDown,
        MiddleButtonDown,
        NcLeftButtonDown,
        NcRightButtonDown,
        NcMiddleButtonDown,
        MouseMove,
    };
    using Procedure = void (*)(Message message, const QPoint &nativeScreenPos);

    // Null when there is no GUI application to hook into.
    static CMouseHook *install(Procedure procedure);
    // True when the hook was removed; the handle is gone then.
    static bool uninstall(CMouseHook *hook);

    // Screen positions between Qt's logical pixels and the native ones, by the
    // window's screen; without a window a native point goes by the screen
    // under it.
    static QPoint toNativeScreenPos(const QPointF &logical, const QWindow *window);
    static QPoint fromNativeScreenPos(const QPoint &native, const QWindow *window = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

    ~CMouseHook() override;

private:
    explicit CMouseHook(Procedure procedure);

    Procedure m_procedure;
    QScopedPointer<QAbstractNativeEventFilter> m_blockedPresses;
};
