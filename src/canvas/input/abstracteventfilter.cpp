/*
 * Holds the scene lookups that the tools' filters share, and a default filter() that consumes
 * nothing.
 */
#include "canvas/input/abstracteventfilter.h"

#include "canvas/controls/abstractcontrol.h"
#include "canvas/renderengine.h"
#include "document/items/graphicstextitem.h"

#include <QTransform>

AbstractEventFilter::AbstractEventFilter(RenderEngine *scene, Document *document)
    : m_scene(scene)
    , m_document(document)
{
}

AbstractEventFilter::~AbstractEventFilter() = default;

bool AbstractEventFilter::filter(QEvent *)
{
    return false;
}

QGraphicsItem *AbstractEventFilter::itemAt(const QPointF &scenePos) const
{
    return m_scene->itemAt(scenePos, QTransform());
}

GraphicsTextItem *AbstractEventFilter::textOf(QGraphicsItem *item)
{
    // Only the direct parent is tried: passing the text item itself, rather than its child, gives
    // null unless its own parent is a text.
    QGraphicsItem *parent = item ? item->parentItem() : nullptr;
    return dynamic_cast<GraphicsTextItem *>(parent);
}

GraphicsTextItem *AbstractEventFilter::currentText() const
{
    return qobject_cast<GraphicsTextItem *>(m_scene->currentItem());
}

bool AbstractEventFilter::controlTakes(const QPointF &scenePos) const
{
    // The shape is tested against the scene point as it is, without mapping, so it must be in
    // scene coordinates.
    const AbstractControl *control = m_scene->visibleControl();
    return control && control->controlShape().contains(scenePos);
}
