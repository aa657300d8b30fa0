#pragma once

#include <QGraphicsPixmapItem>
#include <QObject>
#include <QPainterPath>
#include <QScopedPointer>

#include <functional>

class ClipShape;
class CollageItem;
class QDrag;
class QMimeData;

// The picture of a collage cell. It is scaled to cover the cell and can be
// panned with the mouse and zoomed with the wheel inside it, never uncovering
// the cell's box; leaving the cell while panning drags the picture to another
// cell. Its item is a child of the cell's ClipShape, which clips it.
class PixmapShape : public QObject, public QGraphicsPixmapItem
{
    Q_OBJECT
public:
    PixmapShape(CollageItem *owner, ClipShape *parent);
    ~PixmapShape() override;

    // The cover scale of the current picture: the wheel zooms no further out.
    double minScale() const;
    void setMinScale(double scale);

    // The cell outline relative to the cell; the ClipShape takes it too.
    void setClipPath(const QPainterPath &path);
    QPainterPath clipPath() const;

    // Relative to the cell.
    QPointF iconCenter() const;
    void setIconCenter(const QPointF &point);

    // The drag of this picture to another cell: the cell's payload, a small
    // copy of the picture and the closed hand.
    QDrag *createDrag();
    // Whether the drag data is that of a cell drag running in this process.
    static bool isOwnDrag(const QMimeData *mime);
    // Test seam: while set, a cell drag is handed to the runner in place of
    // QDrag::exec and its nested event loop.
    using DragRunner = std::function<Qt::DropAction(QDrag *drag)>;
    static void setDragRunner(DragRunner runner);

    // The clip path. Hit tests go by the clipping ClipShape, so the whole
    // cell, and nothing outside it, hits the picture.
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void hoverEnter();
    void hoverLeave();
    void addImage(QString path);
    void moveIndex(int index);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void startDrag();

    class Private;
    QScopedPointer<Private> d;
};
