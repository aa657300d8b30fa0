#pragma once

#include "document/graphicsitem.h"

#include <QScopedPointer>

class ShadowObject;

// A sticker: one of the built-in SVG pictures, rendered afresh at the size it
// covers on screen on every paint, so it stays sharp at any size and zoom.
class GraphicsIconItem : public GraphicsItem
{
    Q_OBJECT
public:
    explicit GraphicsIconItem(GraphicsObject *object, QObject *parent = nullptr);
    ~GraphicsIconItem() override;

    QString sourcePath() const;
    // Null for an item made without an object.
    ShadowObject *shadow() const;

    GraphicsItem *clone() const override;
    void propertyChanged(QLatin1String key, const QVariant &newValue, const QVariant &oldValue) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    class Private;
    QScopedPointer<Private> d;
};
