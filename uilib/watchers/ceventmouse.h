#pragma once

#include "uilib/platform/cmousehook.h"

#include <QObject>
#include <QPoint>

// Reports every mouse press and move of the GUI thread in native screen
// pixels. All instances share one mouse hook, held while any of them lives.
class CEventMouse : public QObject
{
    Q_OBJECT

public:
    explicit CEventMouse(QObject *parent);
    ~CEventMouse() override;

signals:
    void mouseMoved(QPoint rawGlobal1xPos);
    void mousePressed(QPoint rawGlobal1xPos, Qt::MouseButton button);

private:
    static void mouseHookProc(CMouseHook::Message message, const QPoint &point);
};
