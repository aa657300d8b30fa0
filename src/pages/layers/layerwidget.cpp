#include "pages/layers/layerwidget.h"

#include "document/graphicsitem.h"
#include "document/graphicsobject.h"
#include "pages/layers/layeritemwidget.h"

#include <QPointer>
#include <QVBoxLayout>

LayerWidget *LayerWidget::instance()
{
    static QPointer<LayerWidget> list;
    if (!list)
        list = new LayerWidget;
    return list;
}

LayerWidget::LayerWidget()
    : m_rows(new QVBoxLayout(this))
{
}

LayerItemWidget *LayerWidget::rowAt(int index) const
{
    QLayoutItem *entry = m_rows->itemAt(index);
    return entry ? qobject_cast<LayerItemWidget *>(entry->widget()) : nullptr;
}

void LayerWidget::addItem(GraphicsItem *item)
{
    auto *row = new LayerItemWidget(item, this);
    const int rows = count() + 1;
    const int z = item->object() ? item->object()->zIndex() : 0;
    int index = z == 0 ? 0 : rows - z + 2;
    if (index < 0 || index >= rows)
        index = rows - 1;
    m_rows->insertWidget(index, row);
}

void LayerWidget::removeItem(GraphicsItem *item)
{
    if (!item)
        return;
    for (int i = 0; i < count(); ++i) {
        if (LayerItemWidget *row = rowAt(i); row && row->object() == item) {
            delete row;
            return;
        }
    }
}

void LayerWidget::clear()
{
    while (LayerItemWidget *row = rowAt(0))
        delete row;
}

int LayerWidget::count() const
{
    return m_rows->count();
}

int LayerWidget::indexOf(GraphicsItem *item) const
{
    for (int i = 0; item && i < count(); ++i) {
        if (rowAt(i)->object() == item)
            return i;
    }
    return -1;
}

void LayerWidget::moveUp(GraphicsItem *item)
{
    const int i = indexOf(item);
    if (i < 1)
        return;
    LayerItemWidget *row = rowAt(i);
    m_rows->removeWidget(row);
    m_rows->insertWidget(i - 1, row);
}

void LayerWidget::moveDown(GraphicsItem *item)
{
    const int i = indexOf(item);
    if (i == -1 || i >= count() - 1)
        return;
    LayerItemWidget *row = rowAt(i);
    m_rows->removeWidget(row);
    m_rows->insertWidget(i + 1, row);
}
