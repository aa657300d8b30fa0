#pragma once

#include "document/graphicsitem.h"

#include <QScopedPointer>

// The straight arrow of the drawing tool: a tapered shaft from a start point
// to a barbed head at the end point. The item's rectangle runs from the start
// to the tip and is turned onto the segment between them; its sizes scale
// with the picture, one unit being a thousandth of the scene's longer side.
class GraphicsArrowItem : public GraphicsItem
{
    Q_OBJECT
public:
    explicit GraphicsArrowItem(GraphicsObject *object, QObject *parent = nullptr);
    ~GraphicsArrowItem() override;

    double unit() const;
    double headFactor() const;
    double strokeWidth() const;
    Enums::ArrowType arrowType() const;
    // In the coordinates of the item's parent.
    QPointF startPoint() const;
    QPointF endPoint() const;

    // Places and turns the item so that it runs from one point to the other.
    void dragTo(const QPointF &from, const QPointF &to, Qt::KeyboardModifiers modifiers) override;
    GraphicsItem *clone() const override;
    void propertyChanged(QLatin1String key, const QVariant &newValue, const QVariant &oldValue) override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    double headLength() const;

    class Private;
    QScopedPointer<Private> d;
};
