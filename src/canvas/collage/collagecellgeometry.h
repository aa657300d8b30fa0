#pragma once

#include <QMap>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QString>

namespace Collage {

struct CellGeometry
{
    QPainterPath path;      // cell outline, canvas coordinates
    QPointF iconCenter;     // where an empty cell shows its add-picture icon
};

// The cells of the built-in template named `name` on a canvas of `canvasSize`,
// keyed by cell index; empty for a name that has no geometry of its own.
QMap<int, CellGeometry> buildCellGeometry(const QString &name, const QSizeF &canvasSize);

// Heart outline filling the box of `size` centred on `center`.
QPainterPath heartPath(const QPointF &center, const QSizeF &size);

} // namespace Collage
