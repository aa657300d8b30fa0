#pragma once

#include <QWidget>

class GraphicsItem;

// One row of the layer list: the scene item it stands for.
class LayerItemWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LayerItemWidget(GraphicsItem *item, QWidget *parent = nullptr);

    GraphicsItem *object() const;

private:
    GraphicsItem *m_item;
};
