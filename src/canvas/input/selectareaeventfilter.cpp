/*
 * Turns the scene's mouse events into an area selection. A left press only records its point and
 * sets m_pressed; the selection begins on a later move or, for a polygon, at the latest on the
 * release. Moves then add points until a release finishes the shape, while a polygon stays open
 * across releases until a double click.
 */
#include "canvas/input/selectareaeventfilter.h"

#include "app/enums.h"
#include "canvas/controls/controlareaselection.h"
#include "canvas/controls/controlcrop.h"
#include "canvas/controls/controlitem.h"
#include "canvas/renderengine.h"

#include <QGraphicsSceneMouseEvent>

#include <cmath>

namespace {

// A rectangle or ellipse starts only once the pointer left this box around
// the press, so a click does not select a sliver.
const double kSelectAreaStartDistance = 10;

} // namespace

bool SelectAreaEventFilter::filter(QEvent *event)
{
    auto *area = qobject_cast<ControlAreaSelection *>(m_scene->control(AbstractControl::ControlAreaSelectionId));
    auto *item = qobject_cast<ControlItem *>(m_scene->control(AbstractControl::ControlItemId));
    auto *crop = qobject_cast<ControlCrop *>(m_scene->control(AbstractControl::ControlCropId));
    if (!area || !item || !crop || crop->isVisible())
        return false;
    const bool polygonal = area->selectionType() == Enums::PolygonalSelection;

    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress: {
        auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
        const QPointF point = mouse->scenePos();
        // Cleared before the early return below, so the release of a press left to a control
        // neither selects an item nor begins a polygon.
        m_pressed = false;
        const AbstractControl *visible = m_scene->visibleControl();
        // Skipped while a shape is being drawn, so a polygon's next vertex may land on a control.
        if (visible && !area->isDrawing()) {
            // The selection's own frame and dots, or another control, take the press.
            if (visible->controlShape().contains(point)
                || (visible != area && visible->sceneBoundingRect().contains(point))
                || area->controlShape().contains(point))
                return false;
        }
        if (area->isBarVisible())
            area->clearSelection();
        m_scene->deselectAll();
        m_pressed = mouse->button() == Qt::LeftButton;
        if (!m_pressed)
            return false;
        m_pressPoint = point;
        return true;
    }
    case QEvent::GraphicsSceneMouseMove: {
        auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
        if (!area->isDrawing() && m_pressed) {
            const QPointF moved = mouse->scenePos() - m_pressPoint;
            const bool freePath = polygonal || area->selectionType() == Enums::LassoSelection;
            // Both axes must pass the distance: a move by (25, 8) starts nothing, one by (11, 11)
            // does.
            if (!freePath
                && !(std::abs(moved.x()) > kSelectAreaStartDistance && std::abs(moved.y()) > kSelectAreaStartDistance))
                return false;
            // Begun at the press, not at the pointer, so the shape includes the distance already
            // dragged.
            area->beginSelection(m_pressPoint);
        }
        QPointF point = mouse->scenePos();
        return area->addPoint(point, int(mouse->modifiers()));
    }
    case QEvent::GraphicsSceneMouseRelease: {
        auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
        const QPointF point = mouse->scenePos();
        if (polygonal && m_pressed) {
            // Each click of a polygon fixes one more vertex, the first too.
            m_pressed = false;
            m_pressPoint = point;
            return area->beginSelection(point);
        }
        // Still not drawing means the press stayed a click: it selects the item under it, the
        // press having deselected the rest.
        if (!area->isDrawing() && m_pressed) {
            if (QGraphicsItem *under = itemAt(point))
                under->setSelected(true);
        }
        m_pressPoint = point;
        m_pressed = false;
        if (!polygonal)
            area->finishSelection();
        return false;
    }
    case QEvent::GraphicsSceneMouseDoubleClick: {
        auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
        m_pressPoint = mouse->scenePos();
        // Qt sends this event in place of the second press; with m_pressed false, the release that
        // follows adds no vertex to the finished polygon.
        m_pressed = false;
        return area->finishSelection();
    }
    default:
        return false;
    }
}
