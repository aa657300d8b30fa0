/*
 * Turns a template record into cell outlines placed on a canvas. The geometry is looked up by the
 * base name of the record's preview path, so that name must match a known template.
 */
#include "placedcells.h"

#include "canvas/collage/collagecellgeometry.h"

#include <QFileInfo>
#include <QTransform>

#include <algorithm>

QVector<PlacedCells::Cell> PlacedCells::of(const Collage::Setting &setting)
{
    return of(setting, QSizeF(setting.canvasSize));
}

QVector<PlacedCells::Cell> PlacedCells::of(const Collage::Setting &setting, const QSizeF &canvas)
{
    const auto geometry = Collage::buildCellGeometry(QFileInfo(setting.preview).baseName(), canvas);

    QVector<Cell> cells;
    for (int i = 0; i < setting.cellCount; ++i) {
        Cell c;
        c.index = i;
        // Lists shorter than the cell count are allowed: the missing cells get stacking value 2
        // and no rotation.
        c.z = i < setting.zValues.size() ? setting.zValues.at(i) : 2;
        c.rotation = i < setting.rotations.size() ? setting.rotations.at(i) : 0;
        const QPainterPath path = geometry.value(i).path;
        const QPointF origin = path.boundingRect().topLeft();
        // The call written last acts first: the corner moves to the origin, the outline turns, and
        // the corner moves back.
        QTransform t;
        t.translate(origin.x(), origin.y());
        t.rotate(c.rotation);
        t.translate(-origin.x(), -origin.y());
        c.outline = t.map(path);
        cells << c;
    }
    // Equal stacking values keep the order in which the cells were made.
    std::stable_sort(cells.begin(), cells.end(), [](const Cell &a, const Cell &b) { return a.z < b.z; });
    return cells;
}
