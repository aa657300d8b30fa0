#pragma once

#include "canvas/layers/graphicslayer.h"

#include <QPointer>

class GraphicsRootItem;

// The layer that lies around the picture, one pixel larger on every side.
class GraphicsFrameLayer : public GraphicsLayer
{
public:
    explicit GraphicsFrameLayer(QObject *parent = nullptr);

    void setRoot(GraphicsRootItem *root);
    GraphicsRootItem *root() const;

    QRectF boundingRect() const override;
    // Only a thin ring around the picture is hit, never its inside.
    QPainterPath shape() const override;

private:
    QPointer<GraphicsRootItem> m_root;
};
