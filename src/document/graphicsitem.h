#pragma once

#include "app/enums.h"

#include <QGraphicsItem>
#include <QObject>
#include <QPen>
#include <QScopedPointer>

class GraphicsItemPrivate;
class GraphicsObject;

// The scene item that presents one document object, and owns it. The item
// keeps its rectangle (in parent coordinates, top-left always at pos()) in
// step with its position, moves itself when the scene's rules let the current
// tool move it, and reports every finished geometric change through a signal
// the document turns into an undo step. It paints nothing itself.
class GraphicsItem : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    enum State : int {
        Creating = 0, // a tool is still making the item; not in the undo history
        Created = 1
    };
    Q_ENUM(State)

    explicit GraphicsItem(GraphicsObject *object, QObject *parent = nullptr);
    ~GraphicsItem() override;

    // Spans the rectangle between two points; Ctrl alone makes it a square.
    virtual void dragTo(const QPointF &from, const QPointF &to, Qt::KeyboardModifiers modifiers);
    // Sizes the rectangle from pos() to the point; Ctrl alone makes it a square.
    virtual void resizeTo(const QPointF &point, Qt::KeyboardModifiers modifiers);
    virtual void setRect(const QRectF &rect);
    virtual QPen pen() const;
    virtual QColor color() const;
    virtual void setColor(const QColor &color);
    // A copy without parent, owned by the caller.
    virtual GraphicsItem *clone() const;
    virtual void propertyChanged(QLatin1String key, const QVariant &newValue, const QVariant &oldValue);

    GraphicsObject *object() const;
    QString name() const;
    Enums::DrawingType drawingType() const;
    QRectF rect() const;
    QSizeF size() const;
    State state() const;
    void setState(State state);
    void setValue(QLatin1String key, const QVariant &value);
    void setPen(const QPen &pen);
    // Stores the rectangle and moves the item to it without a signal.
    void applyRect(const QRectF &rect);
    void moveTo(const QPointF &point, bool asCentre = false);
    QPolygonF scenePolygon() const;
    QRectF transformedRect() const;
    QRectF innerRect() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void selected(bool on);
    void changedRect();
    void changedState(GraphicsItem::State state);
    void rotated(GraphicsItem *item, double angle, QRectF oldRect);
    void moved(GraphicsItem *item, QPointF oldPos);
    void resized(GraphicsItem *item, QRectF oldRect);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

    // Whether the editor scene lets the current tool do this to the item;
    // false outside an editor scene.
    bool isGranted(Enums::ItemModification modification) const;

private:
    bool canMove() const;

    QScopedPointer<GraphicsItemPrivate> d;
};
