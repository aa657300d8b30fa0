/*
 * Creates a text on a press, lets the drag shape it and opens it for editing on the release. A
 * press sets m_active only when it created a text; moves, the release and a loss of focus act only
 * while it is set, and beginEditing() clears it.
 */
#include "canvas/input/texteventfilter.h"

#include "canvas/controls/controlitem.h"
#include "canvas/renderengine.h"
#include "document/document.h"
#include "document/items/graphicstextitem.h"

#include <QGraphicsSceneMouseEvent>

bool TextEventFilter::filter(QEvent *event)
{
    switch (event->type()) {
    // Losing focus in mid-drag ends the gesture as a release would, so m_active does not outlast
    // it.
    case QEvent::FocusOut:
        if (!m_active)
            return false;
        beginEditing();
        return true;
    case QEvent::GraphicsSceneMousePress: {
        auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
        if (controlTakes(mouse->scenePos()))
            return false;
        return press(event);
    }
    case QEvent::GraphicsSceneMouseMove: {
        if (!m_active)
            return false;
        auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
        // The QPointer turns null if the text is deleted during the drag; the move is still
        // consumed.
        if (m_text)
            m_text->dragTo(m_pressPoint, mouse->scenePos(), mouse->modifiers());
        return true;
    }
    case QEvent::GraphicsSceneMouseRelease:
        if (!m_active)
            return false;
        beginEditing();
        return true;
    default:
        return false;
    }
}

void TextEventFilter::beginEditing()
{
    if (m_text)
        m_text->beginEditing();
    m_pressPoint = QPointF(-1, -1);
    m_active = false;
    m_pressed = false;
}

bool TextEventFilter::press(QEvent *event)
{
    auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
    m_pressed = mouse->button() == Qt::LeftButton;
    if (!m_pressed)
        return false;
    m_active = false;
    m_text = nullptr;
    m_pressPoint = mouse->scenePos();

    GraphicsTextItem *current = currentText();
    // Read before the selection changes, so a press that goes from a text being edited to another
    // carries editing over.
    const bool editing = current && current->isEditing();
    if (GraphicsTextItem *hit = textOf(itemAt(m_pressPoint))) {
        hit->setSelected(true);
        if (editing)
            hit->setEditing(true);
        return false;
    }
    // With a text current, a press on empty canvas only ends its editing or deselects it; a new
    // text needs a press with none current.
    if (current) {
        if (editing)
            current->setEditing(false);
        else
            current->setSelected(false);
        return true;
    }
    m_scene->deselectAll();
    m_active = true;
    m_text = m_document->createTextItem(m_pressPoint);
    if (auto *frame = qobject_cast<ControlItem *>(m_scene->control(AbstractControl::ControlItemId)))
        frame->setHandlesVisible(false);
    return true;
}
