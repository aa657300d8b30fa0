/*
 * Holds weak pointers to a widget and a watcher, so either may be deleted first; the constructor
 * sets only the widget.
 */
#include "uilib/watchers/ceventfocus1.h"

#include "uilib/watchers/ceventfocus2.h"

#include <QPointer>
#include <QWidget>

struct CEventFocus1::Private
{
    QPointer<QWidget> widget;
    QPointer<CEventFocus2> watcher;
};

CEventFocus1::CEventFocus1(QWidget *widget)
    : d(new Private)
{
    d->widget = widget;
}

CEventFocus1::~CEventFocus1()
{
    delete d;
}
