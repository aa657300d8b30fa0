#pragma once

#include "canvas/layers/graphicsblurlayer.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QVector>

// Scene mouse events sent to the blur layer, as the scene's input routing does.
inline void sendMouse(GraphicsBlurLayer *layer, QEvent::Type type, const QPointF &scenePos,
                      Qt::MouseButton button = Qt::LeftButton)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(scenePos);
    event.setButton(button);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(button));
    QCoreApplication::sendEvent(layer, &event);
}

// A press at the first point, moves through the others, a release at the last.
inline void blurStroke(GraphicsBlurLayer *layer, const QVector<QPointF> &points)
{
    sendMouse(layer, QEvent::GraphicsSceneMousePress, points.constFirst());
    for (int i = 1; i < points.size(); ++i)
        sendMouse(layer, QEvent::GraphicsSceneMouseMove, points.at(i));
    sendMouse(layer, QEvent::GraphicsSceneMouseRelease, points.constLast());
}

// The brush switched on with a size in screen pixels and a strength in percent.
inline void switchBrushOn(GraphicsBlurLayer *layer, int size = 20, int strength = 100)
{
    layer->object()->setValue(QLatin1String("Size"), size);
    layer->object()->setValue(QLatin1String("Strength"), strength);
    layer->object()->setValue(QLatin1String("BlurAllowed"), true);
}
