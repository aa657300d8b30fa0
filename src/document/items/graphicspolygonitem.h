#pragma once

#include "document/items/graphicspainterpathitem.h"

// A regular polygon of "Count" vertices stretched to fill the item's rectangle.
class GraphicsPolygonItem : public GraphicsPainterPathItem
{
    Q_OBJECT
public:
    explicit GraphicsPolygonItem(GraphicsObject *object, QObject *parent = nullptr);
    ~GraphicsPolygonItem() override;

    int count() const;

    GraphicsItem *clone() const override;
    void propertyChanged(QLatin1String key, const QVariant &newValue, const QVariant &oldValue) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // A "Count" value kept within what the settings panel offers (3 to 25);
    // 3 when it is no number.
    static int boundedCount(const QVariant &value);

protected:
    // The constructor of a subclass that writes its own drawing type.
    GraphicsPolygonItem(GraphicsObject *object, Enums::DrawingType type, QObject *parent);

private:
    class Private;
    QScopedPointer<Private> d;
};
