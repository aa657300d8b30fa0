#pragma once

#include "canvas/layers/graphicslayer.h"

#include <QImage>
#include <QScopedPointer>

class GraphicsRootItem;

// The layer that lies around the picture, one pixel larger on every side,
// with copies of the picture kept up to date. It paints nothing: no
// decorative frame kind is ever chosen.
class GraphicsFrameLayer : public GraphicsLayer
{
public:
    explicit GraphicsFrameLayer(QObject *parent = nullptr);
    ~GraphicsFrameLayer() override;

    // Binds the layer to the picture's item and copies its picture.
    void setRoot(GraphicsRootItem *root);
    GraphicsRootItem *root() const;
    // The root item's picture as last copied.
    QImage source() const;
    // The working copy.
    QImage picture() const;

    QRectF boundingRect() const override;
    // Only a thin ring around the picture is hit, never its inside.
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void copyPicture();

    class Private;
    QScopedPointer<Private> d;
};
