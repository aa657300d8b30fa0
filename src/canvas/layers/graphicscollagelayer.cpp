/*
 * Builds a collage canvas out of child items: the cells, two template pictures and one hover
 * outline. A setting fixes the canvas size and is then applied: outlines are looked up by template
 * name, surplus cells deleted, missing ones made, and each laid out. The layer's own pen is the
 * shared frame state, copied to the cells and used again when painting. Cell signals either move
 * the outline here or go out as requests, whose pictures come back through the setters. Cells are
 * held by guarded pointers, so lookups can give null and callers check.
 */
#include "canvas/layers/graphicscollagelayer.h"

#include "canvas/collage/collagecellgeometry.h"
#include "canvas/collage/collageitem.h"
#include "canvas/collage/graphicspath.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

#include <QFile>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QVector>

namespace {

// Serves as a cell's image name and also as its path, marking the picture held in memory instead
// of one read from disk.
const QString kRoot = QStringLiteral("root");

// Templates whose own pictures make the frame; they keep the pen they find.
bool keepsPen(const QString &name)
{
    return name == QLatin1String("collage_12") || name == QLatin1String("collage_13");
}

QPixmap readPicture(const QString &path)
{
    // Auto-transform turns the picture as its orientation metadata says. A failed read gives a
    // null pixmap, not an error.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return QPixmap::fromImage(reader.read());
}

// Shows the template picture stretched into its rectangle, or hides the item.
void placePicture(QGraphicsPixmapItem *item, const QString &path, const QRectF &rect, double z)
{
    if (!QFile::exists(path)) {
        item->setVisible(false);
        return;
    }
    // Size and position both come from the rounded rectangle, so the picture starts on a whole
    // pixel and is not resampled again for a fractional offset.
    const QRect target = rect.toRect();
    item->setPixmap(QPixmap(path).scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    item->setPos(target.topLeft());
    item->setZValue(z);
    item->setVisible(true);
}

} // namespace

class GraphicsCollageLayer::Private
{
public:
    QPixmap rootPixmap;
    // -1 while no cell is highlighted.
    int hoverIndex = -1;
    GraphicsPath *hoverOutline = nullptr;
    QGraphicsPixmapItem *foreground = nullptr;
    QGraphicsPixmapItem *background = nullptr;
    Collage::Setting setting;
    QColor frameColor = Qt::black;
    int frameWidth = 2;
    // Keyed by cell index. It can hold outlines from an earlier template, because an empty lookup
    // does not replace it.
    QMap<int, Collage::CellGeometry> geometry;
    // The position is the cell index. Slots may be null, so test each before use.
    QVector<QPointer<CollageItem>> cells;
};

GraphicsCollageLayer::GraphicsCollageLayer(QGraphicsItem *parent)
    : GraphicsLayer(QStringLiteral("Collage layer"))
    , d(new Private)
{
    setParentItem(parent);

    d->hoverOutline = new GraphicsPath(this);
    d->hoverOutline->setZValue(20);
    QColor highlight;
    if (Cpalette *theme = CStyle::current())
        highlight = theme->color(1002);
    d->hoverOutline->setPen(QPen(QBrush(highlight), 10, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    QColor shade(Qt::black);
    shade.setAlphaF(0.25);
    d->hoverOutline->setBrush(shade);
    d->hoverOutline->setVisible(false);

    d->foreground = new QGraphicsPixmapItem(this);
    d->foreground->setVisible(false);
    d->background = new QGraphicsPixmapItem(this);
    d->background->setVisible(false);
}

GraphicsCollageLayer::~GraphicsCollageLayer()
{
    // The child items go while the record still points at them.
    for (const QPointer<CollageItem> &cell : qAsConst(d->cells))
        delete cell.data();
    d->cells.clear();
    // Deleting a child item detaches it from this layer, so the base destructor will not delete it
    // a second time.
    delete d->hoverOutline;
    delete d->foreground;
    delete d->background;
}

void GraphicsCollageLayer::setSetting(const Collage::Setting &setting)
{
    setRect(QRectF(QPointF(0, 0), QSizeF(setting.canvasSize)));
    applySetting(setting);
    // Sends a copy, so a slot that applies another setting does not change the value still being
    // delivered.
    emit settingChanged(Collage::Setting(d->setting));
}

Collage::Setting GraphicsCollageLayer::setting() const
{
    return d->setting;
}

void GraphicsCollageLayer::applySetting(const Collage::Setting &setting)
{
    d->setting = setting;
    // The preview's file name without directory or suffix picks the template: "x/collage_12.png"
    // gives "collage_12".
    const QString name = QFileInfo(setting.preview).baseName();
    const QMap<int, Collage::CellGeometry> geometry = Collage::buildCellGeometry(name, QSizeF(setting.canvasSize));
    // A template without cells of its own keeps the outlines it finds.
    if (!geometry.isEmpty())
        d->geometry = geometry;
    if (!keepsPen(name))
        updateFrame();

    // The foreground's z is the cell count: with 5 cells it is 5, over cells at the default z of
    // 2. The background, at -1, lies under those.
    placePicture(d->foreground, setting.foregroundImage, setting.foregroundRect, setting.cellCount);
    placePicture(d->background, setting.backgroundImage, setting.backgroundRect, -1);

    // Cells go from the end, so the remaining indices stay valid. The clamp matters for a negative
    // count: without it the loop would go on to take from an empty vector.
    while (d->cells.size() > std::max(0, setting.cellCount))
        delete d->cells.takeLast().data();

    for (int j = 0; j < setting.cellCount; ++j) {
        CollageItem *c = cell(j);
        c->setRotation(setting.rotations.value(j, 0));
        c->setZValue(setting.zValues.value(j, 2));
        const Collage::CellGeometry entry = d->geometry.value(j);
        if (!d->geometry.contains(j))
            d->geometry.insert(j, entry);
        c->setCellPath(entry.path);
        c->setIconCenter(entry.iconCenter);
        // Also covers cells just made and templates that skipped updateFrame: all take the layer's
        // current pen.
        c->setPen(pen());
    }
}

QColor GraphicsCollageLayer::frameColor() const
{
    return d->frameColor;
}

void GraphicsCollageLayer::setColor(const QColor &color)
{
    GraphicsLayer::setColor(color);
    d->frameColor = color;
    // keepsPen is consulted only while a setting is applied, so a colour chosen here reaches those
    // templates too.
    updateFrame();
}

int GraphicsCollageLayer::frameWidth() const
{
    return d->frameWidth;
}

void GraphicsCollageLayer::setFrameWidth(int width)
{
    d->frameWidth = width;
    updateFrame();
}

void GraphicsCollageLayer::updateFrame()
{
    const QColor &c = d->frameColor;
    // Only all four components at zero count as no frame; red with alpha 0 still gets a pen.
    const bool transparent = c.red() == 0 && c.green() == 0 && c.blue() == 0 && c.alpha() == 0;
    QPen framePen(Qt::NoPen);
    // Qt draws a pen of width 0 as a one-pixel line, so width 0 has to become NoPen to remove the
    // frame.
    if (d->frameWidth != 0 && !transparent)
        framePen = QPen(QBrush(c), d->frameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    for (const QPointer<CollageItem> &cell : qAsConst(d->cells)) {
        if (cell)
            cell->setPen(framePen);
    }
    setPen(framePen);
}

void GraphicsCollageLayer::setRootPixmap(const QPixmap &pixmap)
{
    d->rootPixmap = pixmap;
    CollageItem *c = cell(0);
    c->setImageName(kRoot);
    c->setImagePath(kRoot);
    c->setPen(pen());
    c->setZValue(2);
    c->setPixmap(pixmap);
}

QPixmap GraphicsCollageLayer::rootPixmap() const
{
    return d->rootPixmap;
}

void GraphicsCollageLayer::updateRootPixmap(const QPixmap &pixmap)
{
    for (const QPointer<CollageItem> &c : qAsConst(d->cells)) {
        // Searched by path because the root picture need not be in cell 0: setCellImage(3, "root")
        // puts it in cell 3. The first match ends the search.
        if (c && c->imagePath() == kRoot) {
            d->rootPixmap = pixmap;
            c->setPixmap(pixmap);
            return;
        }
    }
}

CollageItem *GraphicsCollageLayer::existingCell(int index) const
{
    return index >= 0 && index < d->cells.size() ? d->cells.at(index).data() : nullptr;
}

void GraphicsCollageLayer::setCellImage(int index, const QString &path)
{
    CollageItem *c = existingCell(index);
    if (!c)
        return;
    c->setImageName(path);
    c->setPen(pen());
    c->setImagePath(path);
    c->setPixmap(path == kRoot ? d->rootPixmap : readPicture(path));
}

void GraphicsCollageLayer::clearCellImage(int index)
{
    CollageItem *c = existingCell(index);
    if (c && c->hasPixmap())
        c->setPixmap(QPixmap());
}

void GraphicsCollageLayer::swapCells(int from, int to)
{
    CollageItem *source = existingCell(from);
    CollageItem *target = existingCell(to);
    if (source && target)
        source->swapImage(target);
}

void GraphicsCollageLayer::deleteHoveredImage()
{
    if (d->hoverIndex == -1)
        return;
    // applySetting leaves hoverIndex alone, so the index is looked up again; a missing or empty
    // cell emits nothing.
    CollageItem *c = existingCell(d->hoverIndex);
    if (c && c->hasPixmap())
        emit deletedImage(d->hoverIndex, c->imagePath());
}

int GraphicsCollageLayer::hoverIndex() const
{
    return d->hoverIndex;
}

GraphicsPath *GraphicsCollageLayer::hoverOutline() const
{
    return d->hoverOutline;
}

// Signals are connected only on creation, so repeated calls do not connect twice. A new cell has
// no outline until a setting is applied.
CollageItem *GraphicsCollageLayer::cell(int index)
{
    if (index < 0)
        return nullptr;
    if (CollageItem *c = existingCell(index))
        return c;
    auto *c = new CollageItem(index, this);
    // Skipped positions become null slots: with 2 cells, cell(4) resizes to 5 and leaves 2 and 3
    // null, though cellCount() then returns 5.
    if (index >= d->cells.size())
        d->cells.resize(index + 1);
    d->cells[index] = c;
    connect(c, &CollageItem::hoverEnter, this, &GraphicsCollageLayer::showHoverOutline);
    connect(c, &CollageItem::hoverLeave, this, &GraphicsCollageLayer::hideHoverOutline);
    connect(c, &CollageItem::addedImage, this, &GraphicsCollageLayer::addedImage);
    connect(c, &CollageItem::moveIndex, this, [this](int from, int to) {
        // A payload naming no cell of this collage moves nothing.
        if (existingCell(from) && existingCell(to))
            emit movedIndex(from, to);
    });
    return c;
}

int GraphicsCollageLayer::cellCount() const
{
    return d->cells.size();
}

void GraphicsCollageLayer::showHoverOutline(int index)
{
    if (index == d->hoverIndex)
        return;
    if (!d->geometry.contains(index))
        d->geometry.insert(index, Collage::CellGeometry());
    const QPainterPath path = d->geometry.value(index).path;
    const QPointF topLeft = path.boundingRect().topLeft();
    d->hoverIndex = index;
    d->hoverOutline->setRotation(d->setting.rotations.value(index, 0));
    d->hoverOutline->setPos(topLeft);
    // The offset moves from the path into the item's position, leaving the outline where the cell
    // is: bounds starting at (100, 50) give position (100, 50) and a path starting at (0, 0).
    d->hoverOutline->setPath(path.translated(-topLeft));
    d->hoverOutline->setVisible(true);
}

void GraphicsCollageLayer::hideHoverOutline(int index)
{
    // A late leave must not hide a newer highlight: if cell 2 is entered before cell 1 reports
    // leaving, hoverIndex is already 2 and the leave is ignored.
    if (index != d->hoverIndex)
        return;
    d->hoverIndex = -1;
    d->hoverOutline->setRotation(0);
    d->hoverOutline->setPos(0, 0);
    d->hoverOutline->setPath(QPainterPath());
    d->hoverOutline->setVisible(false);
}

void GraphicsCollageLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QPen framePen = pen();
    if (framePen.style() == Qt::NoPen)
        return;
    painter->save();
    painter->setPen(framePen);
    // Fills the whole canvas, not just its border, so the frame colour shows wherever no child
    // item covers it.
    painter->setBrush(framePen.color());
    painter->drawRect(QRectF(QPointF(0, 0), size()));
    painter->restore();
}
