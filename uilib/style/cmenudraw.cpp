#include "uilib/style/cmenudraw.h"

#include <QChildEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

CMenuDraw::CMenuDraw(QObject *watched, int type)
    : QObject(watched)
    , m_type(type)
{
    if (watched)
        watched->installEventFilter(this);
}

int CMenuDraw::type() const
{
    return m_type;
}

bool CMenuDraw::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ChildAdded)
        return QObject::eventFilter(watched, event);
    auto *childEvent = static_cast<QChildEvent *>(event);
    // Changing the flags re-parents the child, which comes back here once more.
    if (!childEvent->added() || childEvent->child() == m_adjusting)
        return false;

    QPointer<QObject> child = childEvent->child();
    if (auto *widget = qobject_cast<QWidget *>(child.data())) {
        if (!(widget->windowFlags() & Qt::NoDropShadowWindowHint)) {
            m_adjusting = widget;
            widget->setWindowFlags(widget->windowFlags() | Qt::NoDropShadowWindowHint);
            m_adjusting = nullptr;
        }
    }
    // The menu is still being built (and is not yet a QMenu) when it is added.
    QTimer::singleShot(0, this, [this, child] {
        auto *menu = qobject_cast<QMenu *>(child.data());
        Cpalette *theme = CStyle::current();
        if (menu && theme)
            theme->applyMenuStyleSheet(menu, m_type);
    });
    return false;
}
