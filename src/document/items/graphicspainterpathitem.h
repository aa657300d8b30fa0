#pragma once

#include "document/graphicsitem.h"

#include <QPainterPath>
#include <QScopedPointer>

// The base of the filled shapes: keeps the fill and outline colours, the
// outline size and the opacity of its object and paints the outline path its
// subclass builds for the item's current size before every paint.
class GraphicsPainterPathItem : public GraphicsItem
{
    Q_OBJECT
public:
    explicit GraphicsPainterPathItem(GraphicsObject *object, QObject *parent = nullptr);
    ~GraphicsPainterPathItem() override;

    double outlineSize() const;
    QColor fillColor() const;
    QColor outlineColor() const;
    double opacity() const;
    // The outline of the last paint.
    QPainterPath path() const;

    void propertyChanged(QLatin1String key, const QVariant &newValue, const QVariant &oldValue) override;
    // Paints the stored path; subclasses store theirs first.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void setPath(const QPainterPath &path);
    // The rectangle the outline is built on: the item's, at the origin.
    QRectF localRect() const;

private:
    class Private;
    QScopedPointer<Private> d;
};
