#include "canvas/workplaceview.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

QPointer<WorkplaceView> theView;

void destroyView()
{
    delete theView.data();
}

} // namespace

WorkplaceView::WorkplaceView(QWidget *parent)
    : QGraphicsView(parent)
{
}

WorkplaceView::~WorkplaceView() = default;

WorkplaceView *WorkplaceView::instance()
{
    if (!theView && QCoreApplication::instance()) {
        theView = new WorkplaceView;
        qAddPostRoutine(destroyView);
    }
    return theView;
}
