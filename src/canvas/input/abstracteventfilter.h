#pragma once

#include <QPointF>

class Document;
class GraphicsTextItem;
class QEvent;
class QGraphicsItem;
class RenderEngine;

// The scene input of one tool. A gesture goes idle -> pressed (the left
// button went down for this tool) -> active (an item is being made or
// shaped); a new press always starts over.
class AbstractEventFilter
{
public:
    AbstractEventFilter(RenderEngine *scene, Document *document);
    virtual ~AbstractEventFilter();

    // True when the event is consumed: the scene does not see it.
    virtual bool filter(QEvent *event);

protected:
    // The topmost item at a scene point, as the scene sees it without a view.
    QGraphicsItem *itemAt(const QPointF &scenePos) const;
    // The text item that owns the item (the editor's proxy), or null.
    static GraphicsTextItem *textOf(QGraphicsItem *item);
    // The scene's current item when it is a text.
    GraphicsTextItem *currentText() const;
    // Whether a shown control takes a press at this point.
    bool controlTakes(const QPointF &scenePos) const;

    RenderEngine *m_scene;
    Document *m_document;
    bool m_active = false;
    bool m_pressed = false;
    QPointF m_pressPoint = QPointF(-1, -1);

private:
    AbstractEventFilter(const AbstractEventFilter &) = delete;
    AbstractEventFilter &operator=(const AbstractEventFilter &) = delete;
};
