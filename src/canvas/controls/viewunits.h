#pragma once

#include <QSizeF>

class QGraphicsItem;
class QGraphicsView;

namespace Util {

// The canvas view an item is shown in: the view of its editor scene, else the
// first view of its scene, else the editor's one canvas view.
QGraphicsView *canvasView(const QGraphicsItem *item);

// A size given in view pixels, in scene units at the view's current zoom.
QSizeF viewToScene(const QGraphicsItem *item, const QSizeF &pixels);

} // namespace Util
