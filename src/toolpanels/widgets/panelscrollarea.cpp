#include "toolpanels/widgets/panelscrollarea.h"

#include <QEvent>

PanelScrollArea::PanelScrollArea(QWidget *parent)
    : CScrollArea(39, parent)
{
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

PanelScrollArea::~PanelScrollArea() = default;

QSize PanelScrollArea::sizeHint() const
{
    QSize hint = CScrollArea::sizeHint();
    if (const QWidget *content = widget())
        hint.setWidth(content->sizeHint().width() + 2 * frameWidth());
    return hint;
}

QSize PanelScrollArea::minimumSizeHint() const
{
    return QSize(sizeHint().width(), CScrollArea::minimumSizeHint().height());
}

bool PanelScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    // A child that comes or goes, or a layout that changes, arrives before
    // the content knows its new size: ask again once the events in hand are
    // done.
    if (watched == widget()) {
        switch (event->type()) {
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
        case QEvent::LayoutRequest:
            QMetaObject::invokeMethod(this, [this] { updateGeometries(); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return CScrollArea::eventFilter(watched, event);
}

// Up to the window: a splitter on the way takes in the new size of its pane
// without passing it on.
void PanelScrollArea::updateGeometries()
{
    for (QWidget *widget = this; widget && !widget->isWindow(); widget = widget->parentWidget())
        widget->updateGeometry();
}
