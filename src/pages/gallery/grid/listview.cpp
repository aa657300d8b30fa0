/*
 * Turns Ctrl with the wheel and three keys into signals and leaves the grid size itself unchanged;
 * the receiver of zoomChanged has to set the new one.
 */
#include "pages/gallery/grid/listview.h"

#include <QKeyEvent>
#include <QWheelEvent>

ListView::ListView(QWidget *parent)
    : QListView(parent)
{
}

ListView::~ListView() = default;

void ListView::wheelEvent(QWheelEvent *event)
{
    // An exact match: Ctrl together with Shift goes to the base class as plain scrolling.
    if (event->modifiers() != Qt::ControlModifier) {
        QListView::wheelEvent(event);
        return;
    }
    const QSize step(5, 5);
    emit zoomChanged(event->angleDelta().y() > 0 ? gridSize() + step : gridSize() - step);
    event->accept();
}

void ListView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit keyPressed(EnterKey);
        break;
    case Qt::Key_Delete:
        emit keyPressed(DeleteKey);
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}
