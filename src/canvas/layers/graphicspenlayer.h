#pragma once

#include "canvas/layers/graphicslayer.h"

// The free-hand drawing layer over the picture; a child of the root item.
class GraphicsPenLayer : public GraphicsLayer
{
    Q_OBJECT
public:
    explicit GraphicsPenLayer(QObject *parent = nullptr);

    // The layer covers a picture of this size.
    void setCanvasSize(const QSize &size);
    // Forgets every stroke.
    void clear();
    // True while nothing is drawn.
    bool isEmpty() const;
};
