#pragma once

#include "canvas/collage/collagesetting.h"
#include "canvas/layers/graphicslayer.h"

#include <QPixmap>

// The collage being made: the cells of one template over the canvas.
class GraphicsCollageLayer : public GraphicsLayer
{
    Q_OBJECT
public:
    explicit GraphicsCollageLayer(QGraphicsItem *parent = nullptr);

    Collage::Setting setting() const;
    void setSetting(const Collage::Setting &setting);

    // The document's picture, shown in the template's first cell.
    QPixmap rootPixmap() const;
    void setRootPixmap(const QPixmap &pixmap);

signals:
    void settingChanged(const Collage::Setting &setting);

private:
    Collage::Setting m_setting;
    QPixmap m_rootPixmap;
};
