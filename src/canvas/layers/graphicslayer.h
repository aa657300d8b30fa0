#pragma once

#include "document/graphicsitem.h"

// A scene item of the canvas rather than of the picture (blur overlay,
// collage, enhancement preview, frame, pen drawing). It makes and owns its own
// object, configured by property writes like any item; the object's drawing
// type grants it nothing under any tool, so it is never selected or moved,
// and it never reaches the document's objects, the layer list or the undo history.
class GraphicsLayer : public GraphicsItem
{
    Q_OBJECT
public:
    explicit GraphicsLayer(const QString &name, QObject *parent = nullptr);

protected:
    // A working picture of the layer could not be made: the user is told that
    // the action was not done.
    static void reportNotEnoughMemory();
    // The action was not done for the reason given.
    static void reportFailure(const QString &text);
};
