#pragma once

#include <QGraphicsItem>
#include <QScopedPointer>

class PixmapShape;

// The outline of a collage cell: it clips the cell's picture, takes the
// pictures dropped on the cell, opens a picture on a click into an empty
// cell, and shows an empty cell's placeholder.
class ClipShape : public QGraphicsItem
{
public:
    explicit ClipShape(QGraphicsItem *parent = nullptr);
    ~ClipShape() override;

    void setPicture(PixmapShape *picture);
    // The cell outline relative to the cell.
    void setPath(const QPainterPath &path);
    QPainterPath path() const;
    // The outline moved 50 pixels inwards, where the dashed placeholder line runs.
    QPainterPath innerPath() const;
    bool dragHighlight() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    bool placeholdersVisible() const;

    class Private;
    QScopedPointer<Private> d;
};
