#pragma once

#include "canvas/layers/graphicslayer.h"

#include <QPointer>

// The blur brush's layer over the picture; a child of its target.
class GraphicsBlurLayer : public GraphicsLayer
{
    Q_OBJECT
public:
    explicit GraphicsBlurLayer(QObject *parent = nullptr);

    // Ignored when null; the layer becomes the target's child.
    void setTarget(GraphicsItem *target);
    GraphicsItem *target() const;

private:
    QPointer<GraphicsItem> m_target;
};
