#pragma once

#include "document/graphicsitem.h"

#include <QImage>
#include <QPainterPath>
#include <QScopedPointer>

class ShadowObject;

// An inserted picture. It keeps the picture at full resolution and a copy
// prepared at the item's size, cut to the object's clip shape, with the
// outline ring beside it. The copy is prepared again when the item's size or
// one of its properties changes; a move keeps it.
class GraphicsImageItem : public GraphicsItem
{
    Q_OBJECT
public:
    explicit GraphicsImageItem(GraphicsObject *object, QObject *parent = nullptr);
    ~GraphicsImageItem() override;

    QImage image() const;
    ShadowObject *shadow() const;
    // The picture at the item's size, cut to its shape.
    QImage preparedImage() const;
    // The inner half of the shape's outline stroke; empty for no outline.
    QPainterPath outlinePath() const;

    bool isShadowVisible() const;
    // Whether the shadow widens the item's bounding rectangle.
    void setShadowVisible(bool visible);

    // The clip shape of "ShapeType" on a rectangle; empty for none.
    static QPainterPath shapePath(const GraphicsObject *object, const QRectF &rect);

    void rebuild();

    void setRect(const QRectF &rect) override;
    GraphicsItem *clone() const override;
    void propertyChanged(QLatin1String key, const QVariant &newValue, const QVariant &oldValue) override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void rebuildWhenResized();

    class Private;
    QScopedPointer<Private> d;
};
