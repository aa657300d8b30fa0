#pragma once

#include <QStyledItemDelegate>

// Paints a cell as the centred square of its thumbnail, inset by the
// theme's margin, with an accent frame when selected; a cell without a
// thumbnail shows the shared placeholder.
class ItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ItemDelegate(QObject *parent = nullptr);
    ~ItemDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The grid size alone decides the cell size.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
