#pragma once

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>

// Mouse input on a scene as a view delivers it: the exact scene position for
// the item, the view's transform for finding the item under the pointer
// (handles that ignore transformations are sized in view pixels).
inline void sendSceneMouse(QGraphicsView *view, QEvent::Type type, const QPointF &scenePos,
                           Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                           Qt::MouseButtons buttons = Qt::LeftButton)
{
    QGraphicsSceneMouseEvent event(type);
    event.setWidget(view->viewport());
    event.setScenePos(scenePos);
    const QPoint viewPos = view->mapFromScene(scenePos);
    event.setScreenPos(view->viewport()->mapToGlobal(viewPos));
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : buttons);
    event.setButtonDownScenePos(Qt::LeftButton, scenePos);
    event.setButtonDownScreenPos(Qt::LeftButton, event.screenPos());
    event.setModifiers(modifiers);
    QApplication::sendEvent(view->scene(), &event);
}

// A press, moves along the points and a release at the last one.
inline void dragScene(QGraphicsView *view, const QList<QPointF> &points,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendSceneMouse(view, QEvent::GraphicsSceneMousePress, points.first(), modifiers);
    for (int i = 1; i < points.size(); ++i)
        sendSceneMouse(view, QEvent::GraphicsSceneMouseMove, points.at(i), modifiers);
    sendSceneMouse(view, QEvent::GraphicsSceneMouseRelease, points.last(), modifiers);
}

inline void sendItemKey(QGraphicsItem *item, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(type, key, modifiers);
    item->scene()->sendEvent(item, &event);
}

// The size on screen of an item's local rectangle, in view pixels.
inline QSizeF viewSize(const QGraphicsView *view, const QGraphicsItem *item, const QRectF &local)
{
    const QTransform device = item->deviceTransform(view->viewportTransform());
    const QLineF across(device.map(local.topLeft()), device.map(local.topRight()));
    const QLineF down(device.map(local.topLeft()), device.map(local.bottomLeft()));
    return QSizeF(across.length(), down.length());
}

// A point of a handle that ignores transformations (its units are view
// pixels, turned by its own rotation only), in scene coordinates.
inline QPointF handleToScene(const QGraphicsView *view, const QGraphicsItem *handle, const QPointF &local)
{
    const QTransform viewport = view->viewportTransform();
    return viewport.inverted().map(handle->deviceTransform(viewport).map(local));
}

inline bool samePoint(const QPointF &a, const QPointF &b, double tolerance = 1e-6)
{
    return QLineF(a, b).length() <= tolerance;
}
