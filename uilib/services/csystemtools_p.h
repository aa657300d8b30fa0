/*
 * Holds the state that the CSystemTools source files share. The QPointer members turn null by
 * themselves when their object is destroyed, so readers must test them.
 */
#pragma once

#include <QMetaObject>
#include <QMutex>
#include <QPointer>

#include "uilib/services/csystemtools.h"
#include "uilib/windows/cwindow.h"

class CResourceCache;
class CStyle;
class HoverLeaveWorkaround;

struct CSystemTools::Private
{
    QPointer<CSystemTools> self;
    QPointer<CStyle> style;
    HoverLeaveWorkaround *hover = nullptr;
    QPointer<CResourceCache> resourceCache;
    QPointer<CWindow> mainWindow;
    QMutex mainWindowMutex;
    QMetaObject::Connection mainWindowShowed;
};
