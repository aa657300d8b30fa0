#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWindow>

#include "uilib/windows/cwindow.h"

class CAnimationGeom;
class CAnimationShow;
class COverlay;
class QVBoxLayout;

// A QObject so that deferred work and screen tracking stop with the window.
class CWindow::Private : public QObject
{
public:
    explicit Private(CWindow *w) : QObject(w), window(w) {}

    // Every press and release of the pointer reaches the native window
    // first: a move armed by an earlier press whose release went elsewhere
    // (a pop-up's grab, a child that took it) ends there.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void disarm()
    {
        pressArmed = false;
        pressPosition = QPoint();
    }

    CWindow *window;
    int options = 0;
    ShadowType shadowType = Not_Set;
    CPlatformIntegration *integration = nullptr;
    bool geometryRestored = false;
    QPoint referencePosition;
    QPointer<CTitleBar> titleBar;
    QPointer<CWidgetBase> sideWidget;
    QPointer<CWidgetBase> contentWidget;
    QPointer<QVBoxLayout> columnLayout;
    // A press at global (0, 0) is a press all the same.
    bool pressArmed = false;
    QPoint pressPosition;
    double lastDevicePixelRatio = -1;
    bool blocked = false;
    QPointer<COverlay> overlay;
    QMetaObject::Connection screenConnection;
    QPointer<QWindow> pointerWindow;
    QPointer<CAnimationShow> opacityAnimation;
    QPointer<CAnimationGeom> geometryAnimation;
    bool masked = false;
};
