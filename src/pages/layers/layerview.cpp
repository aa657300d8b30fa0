#include "pages/layers/layerview.h"

#include "pages/layers/layerwidget.h"
#include "uilib/widgets/cscrollarea.h"

#include <QVBoxLayout>

LayerView::LayerView(QWidget *parent)
    : CPanel(-1, parent, false)
{
    auto *area = new CScrollArea(39, this);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setWidget(LayerWidget::instance());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(area);
}

void LayerView::retranslate()
{
}
