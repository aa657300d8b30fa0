#pragma once

#include "canvas/collage/collagesetting.h"
#include "canvas/layers/graphicslayer.h"

// The collage being made: the cells of one template over the canvas.
class GraphicsCollageLayer : public GraphicsLayer
{
    Q_OBJECT
public:
    explicit GraphicsCollageLayer(QGraphicsItem *parent = nullptr);

    Collage::Setting setting() const;
    void setSetting(const Collage::Setting &setting);

signals:
    void settingChanged();

private:
    Collage::Setting m_setting;
};
