/*
 * Turns the widget's own events into signals from inside its handlers, so a subclass that
 * overrides one of them has to call the version here to keep the signals coming.
 */
#include "uilib/widgets/cwidgetbase.h"

#include <QFocusEvent>
#include <QMoveEvent>

CWidgetBase::CWidgetBase(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

bool CWidgetBase::event(QEvent *e)
{
    // QWidget dispatches first, so a subclass's focusInEvent() has run before focused is emitted.
    const bool result = QWidget::event(e);
    switch (e->type()) {
    case QEvent::FocusIn:
        emit focused(static_cast<QFocusEvent *>(e)->reason());
        break;
    case QEvent::FocusOut:
        emit focusLost();
        break;
    // Follows the widget's own shown state: show() on a child of a hidden parent emits these,
    // while showed waits until the parent appears.
    case QEvent::ShowToParent:
        emit visibilityToParentChanged(true);
        emit showedToParent();
        break;
    case QEvent::HideToParent:
        emit visibilityToParentChanged(false);
        emit hidedToParent();
        break;
    case QEvent::EnabledChange:
        emit enabledChanged(isEnabled());
        break;
    default:
        break;
    }
    return result;
}

void CWidgetBase::moveEvent(QMoveEvent *e)
{
    emit moved(e->pos());
    emit geometryChanged(geometry());
}

void CWidgetBase::resizeEvent(QResizeEvent *)
{
    // The current size: a resize delivered late may carry a stale one.
    emit resized(size());
    emit geometryChanged(geometry());
}

void CWidgetBase::showEvent(QShowEvent *)
{
    emit visibilityChanged(true);
    emit showed();
}

void CWidgetBase::hideEvent(QHideEvent *)
{
    emit visibilityChanged(false);
    emit hided();
}
