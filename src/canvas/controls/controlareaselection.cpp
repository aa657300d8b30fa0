/*
 * Lets the user outline part of the target picture and then copy, cut, erase or invert it.
 * beginSelection() starts an outline or fixes a polygon vertex, addPoint() grows it with the
 * pointer, and finishSelection() ends the drawing and shows the bar, whose buttons lead to
 * copySelection(), cut() and removeSelection(). The path is the selection itself; the resize frame
 * is placed on its box and supplies both this item's bounding rect and the bar's anchor, so the
 * frame has to be placed before the bar. Hiding the control drops the selection through
 * itemChange().
 */
#include "canvas/controls/controlareaselection.h"

#include "app/enums.h"
#include "app/mimepayloads.h"
#include "app/ui.h"
#include "canvas/controls/areaselectioncontrolwidget.h"
#include "canvas/controls/controldocument.h"
#include "canvas/controls/controlresize.h"
#include "canvas/controls/dotitemhandle.h"
#include "canvas/controls/framelimits.h"
#include "canvas/controls/graphicsareapainter.h"
#include "canvas/controls/viewunits.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/commandmanager.h"
#include "document/graphicsitem.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPointer>

#include <cmath>

namespace {

constexpr double kMinimumShapeMove = 2;
constexpr double kMinimumPathMove = 1;
constexpr double kOutlineMargin = 1.5;
constexpr double kDotGrabPixels = 14;

// Zero counts as positive, in step with the dx < 0 tests in addPoint(): a dx of 0 measures the
// room on the left and grows to the left.
double signOf(double v)
{
    return v < 0 ? -1 : 1;
}

QPainterPath shapePath(int type, const QRectF &rect)
{
    QPainterPath path;
    if (type == Enums::RectangleSelection)
        path.addRect(rect);
    else if (type == Enums::EllipseSelection)
        path.addEllipse(rect);
    return path;
}

// Zero for a path that encloses nothing (a line, a point).
// Whether the result differs from the picture inside the box, the only place
// the removal paints; true when that cannot be told.
bool changesPixels(const QImage &picture, const QImage &result, const QRect &box)
{
    const QRect r = box & picture.rect();
    if (r.isEmpty())
        return false;
    // Brought to the result's format first, so that the comparison sees pixel differences and not
    // a change of format.
    const QImage was = picture.copy(r).convertToFormat(result.format());
    const QImage now = result.copy(r);
    return was.isNull() || now.isNull() || was != now;
}

// Sums the shoelace formula over the fill polygons. A 10 x 10 square at the origin gives the terms
// 0, 100, 100 and 0, so twice is 200 and the area 100. The absolute value makes the direction of
// drawing irrelevant, and a repeated closing point adds 0.
double enclosedArea(const QPainterPath &path)
{
    double area = 0;
    const QList<QPolygonF> polygons = path.simplified().toFillPolygons();
    for (const QPolygonF &polygon : polygons) {
        double twice = 0;
        for (int i = 0; i < polygon.size(); ++i) {
            const QPointF &a = polygon.at(i);
            const QPointF &b = polygon.at((i + 1) % polygon.size());
            twice += a.x() * b.y() - b.x() * a.y();
        }
        area += std::abs(twice) / 2;
    }
    return area;
}

} // namespace

class ControlAreaSelection::Private
{
public:
    bool drawing = false;
    QPointF startPoint;
    QColor backgroundColor = Qt::transparent;
    // In the control's own coordinates, which copying and removal use unmapped as pixel
    // coordinates of the picture.
    QPainterPath path;
    // The path as of the latest beginSelection(): for a polygon, the vertices fixed so far without
    // the edge that follows the pointer.
    QPainterPath committedPath;
    ControlResize *resizeFrame = nullptr;
    // Guarded, because the viewport is the bar's parent and can delete it before this control
    // goes.
    QPointer<AreaSelectionControlWidget> bar;
    int selectionType = Enums::RectangleSelection;
};

ControlAreaSelection::ControlAreaSelection(int id, QObject *parent)
    : AbstractControl(id, parent)
    , d(new Private)
{
    setAcceptHoverEvents(true);
    setHandlesChildEvents(false);
    d->resizeFrame = new ControlResize(this, this);
    d->resizeFrame->setParentItem(this);
    d->resizeFrame->setDotsVisible(true);
    d->resizeFrame->setPainter(new GraphicsAreaPainter(d->resizeFrame, this));

    auto *engine = qobject_cast<RenderEngine *>(parent);
    WorkplaceView *view = engine && engine->view() ? engine->view() : WorkplaceView::instance();
    d->bar = new AreaSelectionControlWidget(view);
    connect(d->bar, &AreaSelectionControlWidget::copied, this, &ControlAreaSelection::copySelection);
    connect(d->bar, &AreaSelectionControlWidget::cuted, this, &ControlAreaSelection::cut);
    connect(d->bar, &AreaSelectionControlWidget::removed, this, &ControlAreaSelection::removeSelection);
    // Hiding runs itemChange(), which uses the frame and the bar, so both have to exist by now.
    setVisible(false);
    d->bar->hide();
}

ControlAreaSelection::~ControlAreaSelection()
{
    // The bar lives on the view's viewport, which may outlive the scene.
    delete d->bar.data();
}

void ControlAreaSelection::retranslate()
{
    if (d->bar)
        d->bar->retranslate();
}

void ControlAreaSelection::setTarget(QObject *object)
{
    AbstractControl::setTarget(object);
    // A target that is not a GraphicsItem leaves the earlier limits in force.
    if (auto *item = qobject_cast<GraphicsItem *>(target()))
        d->resizeFrame->setLimits(item->sceneBoundingRect());
}

void ControlAreaSelection::setSelectionType(int type)
{
    d->selectionType = type;
    if (type == Enums::RectangleSelection || type == Enums::EllipseSelection) {
        d->resizeFrame->setDotsVisible(true);
    } else if (type >= Enums::MagnetSelection && type <= Enums::PolygonalSelection) {
        d->resizeFrame->setDotsVisible(false);
        d->resizeFrame->setVisible(false);
    }
    prepareGeometryChange();
    d->path = QPainterPath();
    setVisible(false);
    updateBarPosition();
}

int ControlAreaSelection::selectionType() const
{
    return d->selectionType;
}

void ControlAreaSelection::setBackgroundColor(const QColor &color)
{
    d->backgroundColor = color;
}

bool ControlAreaSelection::isBarVisible() const
{
    return d->bar && d->bar->isVisible();
}

bool ControlAreaSelection::isDrawing() const
{
    return d->drawing;
}

bool ControlAreaSelection::beginSelection(const QPointF &point)
{
    if (!d->resizeFrame)
        return false;
    // Showing the control also shows the bar through itemChange(), so the bar has to be hidden
    // after this call, not before; finishSelection() brings it back.
    setVisible(true);
    d->resizeFrame->setVisible(false);
    if (d->bar)
        d->bar->hide();
    d->startPoint = point;
    prepareGeometryChange();
    if (!d->drawing) {
        d->path = QPainterPath();
        d->committedPath = QPainterPath();
    }
    // A path with a lone starting point still counts as empty, so a second press without a move in
    // between starts over at the new point.
    if (d->path.isEmpty()) {
        d->path = QPainterPath(point);
        d->committedPath = QPainterPath(point);
    } else {
        // A polygon keeps its vertices, the one just placed included.
        d->committedPath = d->path;
    }
    d->drawing = true;
    return true;
}

// Returns true during a drawing even if the point was too close to change the path. The point is
// changed in place: the caller gets it back clamped to the limits and, with Ctrl, moved to the
// square's corner.
bool ControlAreaSelection::addPoint(QPointF &point, int modifiers)
{
    if (!d->drawing)
        return false;
    const QRectF limits = d->resizeFrame->limits();
    if (!limits.isNull()) {
        point.setX(qBound(limits.left(), point.x(), limits.right()));
        point.setY(qBound(limits.top(), point.y(), limits.bottom()));
    }
    const QPointF start = d->startPoint;

    switch (d->selectionType) {
    case Enums::RectangleSelection:
    case Enums::EllipseSelection: {
        if (modifiers == Qt::ControlModifier) {
            // A square or circle towards the pointer, no larger than the
            // picture leaves room for on those sides.
            const double dx = start.x() - point.x();
            const double dy = start.y() - point.y();
            double m = std::max(std::abs(dx), std::abs(dy));
            if (!limits.isNull()) {
                // From (100, 100) to (150, 120) with limits ending at x 200 and y 120, m starts at
                // 50; the right side leaves 100 and the bottom 20, so the corner becomes (120,
                // 120).
                m = std::min(m, dx < 0 ? limits.right() - start.x() : start.x() - limits.left());
                m = std::min(m, dy < 0 ? limits.bottom() - start.y() : start.y() - limits.top());
                m = std::max(m, 0.0);
            }
            point = QPointF(start.x() - signOf(dx) * m, start.y() - signOf(dy) * m);
        }
        // Both sides must be short for the move to be ignored: 1 x 30 still makes a shape, 1 x 1
        // keeps the previous path.
        if (std::abs(start.x() - point.x()) < kMinimumShapeMove && std::abs(start.y() - point.y()) < kMinimumShapeMove)
            return true;
        const QRectF r = QRectF(start, point).normalized();
        if (r.isNull())
            return true;
        prepareGeometryChange();
        d->path = shapePath(d->selectionType, r);
        break;
    }
    case Enums::MagnetSelection:
    case Enums::LassoSelection:
    case Enums::PolygonalSelection: {
        if (std::abs(point.x() - start.x()) < kMinimumPathMove && std::abs(point.y() - start.y()) < kMinimumPathMove)
            return true;
        if (!limits.contains(point))
            break;
        // A polygon's last edge follows the pointer from its fixed vertices.
        QPainterPath grown = d->selectionType == Enums::PolygonalSelection ? d->committedPath : d->path;
        // With vertices A and B fixed and the pointer at C and then D, a polygon goes from A-B-C
        // to A-B-D, while a lasso keeps both C and D.
        grown.lineTo(point);
        if (grown.boundingRect().isNull())
            return true;
        prepareGeometryChange();
        d->path = grown;
        break;
    }
    default:
        return false;
    }

    placeFrame(d->path.boundingRect());
    setVisible(true);
    updateBarPosition();
    return true;
}

bool ControlAreaSelection::finishSelection()
{
    // This holds for a lone starting point too, so a click without a move ends here with drawing
    // still on.
    if (d->path.isEmpty())
        return false;
    prepareGeometryChange();
    d->path = d->path.simplified();
    // Dots are switched on for the rectangle and ellipse types, so a freehand outline ends without
    // a frame.
    if (d->resizeFrame->dotsVisible())
        d->resizeFrame->setVisible(true);
    if (d->bar)
        d->bar->show();
    d->drawing = false;
    update();
    return true;
}

void ControlAreaSelection::dropPaths()
{
    prepareGeometryChange();
    d->path = QPainterPath();
    d->committedPath = QPainterPath();
    placeFrame(d->path.boundingRect());
    updateBarPosition();
}

void ControlAreaSelection::clearSelection()
{
    // Called directly because itemChange() drops the paths when a visible control hides; one that
    // is already hidden would keep them.
    dropPaths();
    setVisible(false);
    d->resizeFrame->setVisible(false);
    if (d->bar)
        d->bar->hide();
}

void ControlAreaSelection::invertSelection()
{
    auto *item = qobject_cast<GraphicsItem *>(target());
    // A hidden control holds no selection, and nothing inverted on screen
    // leaves nothing selected for the next click or Delete.
    if (!item || !isVisible())
        return;
    QPainterPath whole;
    // With the left half of the picture selected, the right half remains. Any part of the old
    // selection outside this rectangle is lost, and a selection of the whole picture leaves an
    // empty path.
    whole.addRect(item->transformedRect());
    prepareGeometryChange();
    d->path = whole.subtracted(d->path);
    placeFrame(d->path.boundingRect());
    updateBarPosition();
}

void ControlAreaSelection::copySelection()
{
    if (!target())
        return;
    const QImage picture = Util::pictureOf(target());
    const QRect r = d->path.boundingRect()
                        .adjusted(-kOutlineMargin, -kOutlineMargin, kOutlineMargin, kOutlineMargin)
                        .toRect();
    QPixmap pixmap(r.size());
    if (pixmap.isNull())
        return;
    pixmap.fill(Qt::transparent);
    const QPainterPath area = d->path.translated(-r.topLeft());
    // The pixels under the outline itself come along.
    QPainterPathStroker stroker;
    stroker.setWidth(2 * kOutlineMargin);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    const QPainterPath outline = stroker.createStroke(area).simplified();
    {
        QPainter painter(&pixmap);
        painter.setClipPath(area.united(outline));
        painter.setPen(Qt::NoPen);
        painter.drawImage(QPointF(0, 0), picture, QRectF(r));
    }
    QApplication::clipboard()->setMimeData(encodeCutOutImageMime(pixmap), QClipboard::Clipboard);
}

void ControlAreaSelection::removeSelection()
{
    if (!target())
        return;
    // Removing nothing is no edit.
    if (enclosedArea(d->path) <= 0)
        return;
    const QImage picture = Util::pictureOf(target());
    if (picture.isNull())
        return;
    // A picture with alpha keeps its format, and so its pixels outside the
    // area as they were; any other takes one with alpha, which holds its
    // pixels unchanged.
    const bool withAlpha = picture.format() == QImage::Format_ARGB32
                           || picture.format() == QImage::Format_ARGB32_Premultiplied;
    // New pixels either way, so that painting leaves the picture intact for the comparison below.
    QImage result = withAlpha ? picture.copy() : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (result.isNull()) {
        // No memory for the new picture: the picture and the selection stay.
        if (Ui *ui = Ui::instance())
            ui->showCreateImageError(picture.size());
        return;
    }
    {
        QPainter painter(&result);
        // Source mode writes the brush's alpha as well; with the default mode a transparent colour
        // would leave the pixels as they were.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setClipPath(d->path);
        painter.setPen(Qt::NoPen);
        painter.setBrush(d->backgroundColor);
        painter.drawPath(d->path);
    }
    // An area that covers no pixel, or only ones already as the removal
    // leaves them, is no edit either.
    if (!changesPixels(picture, result, d->path.boundingRect().toAlignedRect()))
        return;
    // The manager is handed the whole new picture, not just the area. The selection is cleared
    // last, as the steps above read the path.
    if (CommandManager *manager = Util::commandManagerOf(this))
        manager->removeArea(result);
    clearSelection();
}

void ControlAreaSelection::cut()
{
    // Copying has to come first: a successful removal clears the path.
    copySelection();
    removeSelection();
}

void ControlAreaSelection::updateBarPosition()
{
    if (d->bar && d->resizeFrame)
        d->bar->setAnchorRect(d->resizeFrame->geometry());
}

QPainterPath ControlAreaSelection::path() const
{
    return d->path;
}

AreaSelectionControlWidget *ControlAreaSelection::bar() const
{
    return d->bar;
}

QPainterPath ControlAreaSelection::controlShape() const
{
    QPainterPath shape = d->path;
    // The grab squares are 14 view pixels turned into scene units, 7 at zoom 2, so the dots stay
    // as easy to hit when the view is zoomed out.
    const QSizeF grab = Util::viewToScene(this, QSizeF(kDotGrabPixels, kDotGrabPixels));
    for (int index = 0; index < 8; ++index) {
        QRectF square(QPointF(0, 0), grab);
        square.moveCenter(d->resizeFrame->dot(index)->pos() + d->resizeFrame->pos());
        QPainterPath dot;
        dot.addRect(square);
        shape = shape.united(dot);
    }
    return shape;
}

QRectF ControlAreaSelection::boundingRect() const
{
    // Follows the frame even while that is hidden, so code that changes the path's extent has to
    // place the frame as well.
    return d->resizeFrame ? mapRectFromScene(d->resizeFrame->sceneBoundingRect()) : QRectF();
}

void ControlAreaSelection::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    QPen pen(Qt::black, 0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    pen.setDashPattern({6, 6});
    painter->save();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(pen);
    painter->drawPath(d->path);
    // The white pen starts 6 further on and fills the gaps of the black one: black from 0 to 6,
    // white from 6 to 12, so the line shows on dark and light pictures.
    pen.setColor(Qt::white);
    pen.setDashOffset(6);
    painter->setPen(pen);
    painter->drawPath(d->path);
    painter->restore();
}

QVariant ControlAreaSelection::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The scene also reports a shown item once when it first polishes it.
    if (change == ItemVisibleChange && d->bar && value.toBool() != isVisible()) {
        // The change is announced before it takes effect, so isVisible() in the test above still
        // tells the old state.
        const bool visible = value.toBool();
        d->bar->setVisible(visible);
        if (!visible) {
            d->drawing = false;
            dropPaths();
        }
    }
    return AbstractControl::itemChange(change, value);
}

void ControlAreaSelection::placeFrame(const QRectF &rect)
{
    // Needed before the frame moves, because boundingRect() is taken from it.
    prepareGeometryChange();
    d->resizeFrame->setRect(rect, false);
    update();
}

void ControlAreaSelection::resizeChanged(const QRectF &rect)
{
    const int type = d->selectionType;
    if (type == Enums::RectangleSelection || type == Enums::EllipseSelection) {
        ControlResize *frame = d->resizeFrame;
        frame->setCurrentRect(QRectF(QPointF(0, 0), rect.normalized().size()));
        frame->setPos(rect.topLeft());
        frame->updateDots();
        prepareGeometryChange();
        d->path = shapePath(type, frame->geometry());
    } else if (type < Enums::MagnetSelection || type > Enums::PolygonalSelection) {
        prepareGeometryChange();
        d->path = QPainterPath();
    }
    if (d->path.isEmpty())
        setVisible(false);
    else
        updateBarPosition();
}

QPointF ControlAreaSelection::constrainFramePos(const QPointF &pos)
{
    const QPointF placed = Util::keepFrameInsideLimits(d->resizeFrame, pos);
    prepareGeometryChange();
    // The path moves by the gap between its box and the accepted position: a box at (10, 10) and a
    // position limited to (0, 20) give a shift of (-10, 10).
    d->path.translate(placed - d->path.boundingRect().topLeft());
    updateBarPosition();
    return placed;
}
