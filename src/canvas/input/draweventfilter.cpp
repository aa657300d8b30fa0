/*
 * Turns a left-button drag into a new shape. The press clears the selection and stores its point,
 * moves create and then stretch the shape, and finish() ends the gesture on release or on focus
 * loss during a drag. A press that never became a drag selects the item under it instead.
 */
#include "canvas/input/draweventfilter.h"

#include "canvas/renderengine.h"
#include "document/document.h"
#include "document/graphicsitem.h"

#include <QGraphicsSceneMouseEvent>

#include <cmath>

namespace {

// A shape starts only once the pointer left this box around the press.
const double kStartDistance = 2;

} // namespace

bool DrawEventFilter::filter(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusOut:
        return m_active ? finish() : false;
    case QEvent::GraphicsSceneMousePress: {
        auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
        // Checked before any gesture state changes, so the control gets the press and the
        // selection survives.
        if (controlTakes(mouse->scenePos()))
            return false;
        m_pressed = mouse->button() == Qt::LeftButton;
        if (!m_pressed)
            return false;
        m_active = false;
        m_scene->deselectAll();
        m_pressPoint = mouse->scenePos();
        m_shape = nullptr;
        return true;
    }
    case QEvent::GraphicsSceneMouseMove: {
        if (!m_pressed)
            return false;
        auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
        if (m_active) {
            // The pointer turns null if the shape is deleted in mid-drag.
            if (!m_shape)
                return false;
            m_shape->dragTo(m_pressPoint, mouse->scenePos(), mouse->modifiers());
            return true;
        }
        const QPointF moved = mouse->scenePos() - m_pressPoint;
        // Both axes must pass the distance: a move of (10, 1) starts nothing, (3, 3) does. The new
        // shape gets its first extent from the next move.
        if (std::abs(moved.x()) > kStartDistance && std::abs(moved.y()) > kStartDistance) {
            m_active = true;
            m_shape = m_document->createShapeItem();
            return true;
        }
        return false;
    }
    case QEvent::GraphicsSceneMouseDoubleClick:
        return true;
    case QEvent::GraphicsSceneMouseRelease:
        return finish();
    default:
        return false;
    }
}

bool DrawEventFilter::finish()
{
    // Needs m_pressed and m_pressPoint as the press left them, so it runs before they are reset.
    if (!m_active && m_pressed) {
        if (QGraphicsItem *item = itemAt(m_pressPoint))
            item->setSelected(true);
    }
    m_pressPoint = QPointF(-1, -1);
    m_pressed = false;
    if (m_active && m_shape) {
        // The document records the new shape now.
        m_shape->setState(GraphicsItem::Created);
        m_active = false;
        return true;
    }
    return false;
}
