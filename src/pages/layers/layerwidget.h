#pragma once

#include "uilib/widgets/cpanel.h"

#include <QScopedPointer>

class GraphicsItem;
class LayerItemWidget;

// The list of the objects placed on the picture, topmost first; one for the
// whole process. The order of its rows is the objects' stacking order: after
// every change, row i of n holds "ZIndex" n - i + 2. Rows are reordered by
// dragging the selected one.
class LayerWidget : public CPanel
{
    Q_OBJECT
public:
    static LayerWidget *instance();
    ~LayerWidget() override;

    // A row placed by the object's "ZIndex": 0 or the highest value on top.
    void addItem(GraphicsItem *item);
    void removeItem(GraphicsItem *item);
    void clear();
    int count() const;
    // One row towards the top or the bottom; nothing at the end or without a row.
    void moveUp(GraphicsItem *item);
    void moveDown(GraphicsItem *item);

signals:
    void itemSelected(LayerItemWidget *item);
    // The user asked to delete the row's object; the row stays until removeItem.
    void itemRemoved(LayerItemWidget *item);
    void itemToggled(LayerItemWidget *item, bool checked);
    void rowCountChanged(int count);
    void updateZIndex();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    LayerWidget();

    int indexOf(GraphicsItem *item) const;
    // The row under a point of the list, or -1; the gaps between rows hit none.
    int rowAt(const QPoint &point) const;
    void applyZIndex();
    void startDrag();
    bool isOwnDrag(const QDropEvent *event) const;

    class Private;
    QScopedPointer<Private> d;
};
