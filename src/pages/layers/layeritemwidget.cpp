#include "pages/layers/layeritemwidget.h"

LayerItemWidget::LayerItemWidget(GraphicsItem *item, QWidget *parent)
    : QWidget(parent)
    , m_item(item)
{
}

GraphicsItem *LayerItemWidget::object() const
{
    return m_item;
}
