#pragma once

#include <QWidget>

class GraphicsItem;
class LayerItemWidget;
class QVBoxLayout;

// The list of the objects placed on the picture, topmost first; one for the
// whole process.
class LayerWidget : public QWidget
{
    Q_OBJECT
public:
    static LayerWidget *instance();

    // A row placed by the object's "ZIndex": 0 on top.
    void addItem(GraphicsItem *item);
    void removeItem(GraphicsItem *item);
    void clear();
    int count() const;
    // One row towards the top or the bottom; nothing at the end or without a row.
    void moveUp(GraphicsItem *item);
    void moveDown(GraphicsItem *item);
    // The row of the item, or -1.
    int indexOf(GraphicsItem *item) const;

signals:
    // The user asked to delete the row's object.
    void itemRemoved(LayerItemWidget *item);
    // The user pressed the row.
    void itemSelected(LayerItemWidget *item);

private:
    LayerWidget();
    LayerItemWidget *rowAt(int index) const;

    QVBoxLayout *m_rows;
};
