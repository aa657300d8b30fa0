#pragma once

#include "canvas/layers/graphicslayer.h"

#include <QImage>
#include <QPointer>

// The light-and-colour preview over the picture of the enhancement tool.
class GraphicsEnhancementLayer : public GraphicsLayer
{
    Q_OBJECT
public:
    explicit GraphicsEnhancementLayer(QObject *parent = nullptr);

    // Stored when not null; the layer does not become the target's child.
    void setTarget(GraphicsItem *target);
    GraphicsItem *target() const;
    // The corrected picture.
    QImage image() const;

    QRectF boundingRect() const override;

private:
    QPointer<GraphicsItem> m_target;
    QImage m_result;
};
