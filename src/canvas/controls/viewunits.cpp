/*
 * Converts lengths on screen to scene units by first finding the view that shows an item and then
 * undoing that view's transform.
 */
#include "canvas/controls/viewunits.h"

#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"

#include <QGraphicsItem>

namespace Util {

QGraphicsView *canvasView(const QGraphicsItem *item)
{
    if (QGraphicsScene *scene = item ? item->scene() : nullptr) {
        if (auto *engine = qobject_cast<RenderEngine *>(scene)) {
            if (engine->view())
                return engine->view();
        }
        const QList<QGraphicsView *> views = scene->views();
        if (!views.isEmpty())
            return views.first();
    }
    return WorkplaceView::instance();
}

QSizeF viewToScene(const QGraphicsItem *item, const QSizeF &pixels)
{
    const QGraphicsView *view = canvasView(item);
    // With no view at all, one pixel counts as one scene unit.
    if (!view)
        return pixels;
    // A length, not a place: the translation of the transform does not count.
    const QTransform inverse = view->transform().inverted();
    // At zoom 2 with a translation of 100, 30 pixels give -35 - (-50) = 15 units.
    const QPointF size = inverse.map(QPointF(pixels.width(), pixels.height())) - inverse.map(QPointF(0, 0));
    return QSizeF(size.x(), size.y());
}

} // namespace Util
