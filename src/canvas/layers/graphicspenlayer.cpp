#include "canvas/layers/graphicspenlayer.h"

#include "canvas/input/everypointermove.h"
#include "canvas/layers/penstroke.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "document/propertyvalue.h"
#include "tools/util.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The canvas is this high whatever the picture, unless one of the bounds
// below says less: a long strip must not ask for a giant pixmap.
const double kCanvasHeight = 4000;
const double kMaxSide = 16384;
const double kPixelBudget = 32.0 * 1024 * 1024;

double canvasScale(const QSizeF &size)
{
    if (size.isEmpty())
        return 1.0;
    const double width = size.width();
    const double height = size.height();
    double scale = kCanvasHeight / height;
    scale = std::min({scale, kMaxSide / width, kMaxSide / height});
    return std::min(scale, std::sqrt(kPixelBudget / (width * height)));
}

QColor withAlpha(QColor color, double opacity)
{
    color.setAlphaF(std::clamp(opacity, 0.0, 1.0));
    return color;
}

QPen strokePen(const QColor &color, double width)
{
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The pen's colour; black while none is set.
QColor fillColor(const GraphicsObject *source)
{
    const QColor color = propertyValue<QColor>(source->value(QLatin1String("FillColor")));
    return color.isValid() ? color : QColor(Qt::black);
}

bool isTransparent(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                return false;
        }
    }
    return true;
}

} // namespace

class GraphicsPenLayer::Private
{
public:
    bool drawing() const { return button == Qt::LeftButton || button == Qt::RightButton; }

    // Layer units to canvas pixels.
    QTransform toCanvas() const
    {
        return QTransform::fromScale(scale, scale).translate(-area.left(), -area.top());
    }

    // Made when missing, with every finished stroke in it; false when no
    // canvas of its size could be had.
    bool ensureCanvas()
    {
        if (!canvas.isNull())
            return true;
        if (canvasSize.isEmpty())
            return false;
        // Taken over by the pixmap as it is, without a copy or a fill.
        QImage pixels = Util::transparentImage(canvasSize);
        if (pixels.isNull())
            return false;
        QPixmap made = QPixmap::fromImage(std::move(pixels));
        // A pixmap whose pixels found no memory still says it is not null.
        if (made.isNull() || made.toImage().isNull())
            return false;
        canvas = made;
        drawn = QRect();
        for (const PenStroke &stroke : qAsConst(strokes))
            draw(stroke);
        return true;
    }

    // Where in the layer a box of canvas pixels lies.
    QRectF fromCanvas(const QRect &box) const
    {
        const double sx = area.width() / canvas.width();
        const double sy = area.height() / canvas.height();
        return QRectF(area.left() + box.left() * sx, area.top() + box.top() * sy, box.width() * sx, box.height() * sy);
    }

    void draw(const PenStroke &stroke)
    {
        QPainter painter(&canvas);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(stroke.erase ? QPainter::CompositionMode_Clear
                                                : QPainter::CompositionMode_SourceOver);
        painter.setPen(strokePen(withAlpha(stroke.color, stroke.opacity), scale * stroke.width));
        painter.setBrush(Qt::NoBrush);
        const QPainterPath path = toCanvas().map(stroke.path);
        painter.drawPath(path);
        // An eraser only takes away; a margin beyond the pen's edge keeps
        // the box's border transparent for a smooth transform.
        if (!stroke.erase) {
            const double reach = scale * stroke.width / 2 + 2;
            drawn |= path.boundingRect().adjusted(-reach, -reach, reach, reach).toAlignedRect() & canvas.rect();
        }
    }

    PenStroke current;
    QList<PenStroke> strokes;
    // The picture the layer lies on, in its parent's units, and that picture
    // in the layer's own units (crops and resizes move and scale the layer
    // with the objects): the canvas always covers it.
    QSize picture;
    QRectF area;
    QPixmap canvas;
    // Of the canvas, where strokes drew: the rest is transparent, so only
    // this box is drawn, cleared or looked at.
    QRect drawn;
    QSize canvasSize;
    double scale = 1.0;
    bool penAllowed = false;
    // Held while the pen is on: a stroke gets every position the pointer passed.
    std::unique_ptr<EveryPointerMove> everyMove;
    int button = Qt::NoButton;
};

GraphicsPenLayer::GraphicsPenLayer(QObject *parent)
    : GraphicsLayer(QStringLiteral("Pen layer"), parent)
    , d(new Private)
{
    // Its tool's input reaches it through the scene's event filter; the clicks
    // of every other tool go to the items under it.
    setAcceptedMouseButtons(Qt::NoButton);
}

GraphicsPenLayer::~GraphicsPenLayer() = default;

void GraphicsPenLayer::setCanvasSize(const QSize &size)
{
    d->picture = size;
    placeCanvas();
}

void GraphicsPenLayer::placeCanvas()
{
    const QRectF area = d->picture.isEmpty() ? QRectF()
                                             : mapRectFromParent(QRectF(QPointF(0, 0), QSizeF(d->picture)));
    if (area == d->area)
        return;
    prepareGeometryChange();
    d->area = area;
    // Its own rectangle stays where the layer is, of the picture's size.
    setRect(QRectF(pos(), area.size()));
    d->scale = canvasScale(area.size());
    d->canvasSize = area.isEmpty() ? QSize()
                                   : QSize(std::max(1, int(std::lround(area.width() * d->scale))),
                                           std::max(1, int(std::lround(area.height() * d->scale))));
    // Drawn again, every stroke at its place, when it is next needed.
    d->canvas = QPixmap();
    refreshPen();
    update();
}

void GraphicsPenLayer::clear()
{
    d->strokes.clear();
    d->canvas = QPixmap();
    // A new picture: the layer lies on it as it is, whatever the old one's
    // crops and resizes made of it.
    setTransform(QTransform());
    setPos(0, 0);
    update();
}

void GraphicsPenLayer::addPath(const PenStroke &stroke)
{
    // The list follows the history even when no canvas can show the stroke.
    const bool shown = d->ensureCanvas();
    d->strokes.append(stroke);
    if (shown)
        d->draw(stroke);
    update();
}

void GraphicsPenLayer::removeLastPath()
{
    if (!d->strokes.isEmpty())
        d->strokes.removeLast();
    if (d->strokes.isEmpty() && !d->penAllowed) {
        // Nothing to show: no canvas is kept for it.
        d->canvas = QPixmap();
    } else if (!d->canvas.isNull()) {
        if (!d->drawn.isEmpty()) {
            QPainter painter(&d->canvas);
            painter.setCompositionMode(QPainter::CompositionMode_Clear);
            painter.fillRect(d->drawn, Qt::transparent);
        }
        d->drawn = QRect();
        for (const PenStroke &stroke : qAsConst(d->strokes))
            d->draw(stroke);
    }
    update();
}

bool GraphicsPenLayer::isEmpty() const
{
    const bool drawn = std::any_of(d->strokes.cbegin(), d->strokes.cend(),
                                   [](const PenStroke &stroke) { return !stroke.erase; });
    if (!drawn)
        return true;
    // Without a canvas to look at, what was drawn counts as there.
    if (!d->ensureCanvas())
        return false;
    return d->drawn.isEmpty() || isTransparent(d->canvas.toImage().copy(d->drawn));
}

QList<PenStroke> GraphicsPenLayer::strokes() const
{
    return d->strokes;
}

double GraphicsPenLayer::scale() const
{
    return d->scale;
}

QSize GraphicsPenLayer::canvasSize() const
{
    return d->canvasSize;
}

QRectF GraphicsPenLayer::pictureRect() const
{
    return d->area;
}

QPixmap GraphicsPenLayer::canvas() const
{
    return d->canvas;
}

bool GraphicsPenLayer::isPenAllowed() const
{
    return d->penAllowed;
}

void GraphicsPenLayer::refreshPen()
{
    const GraphicsObject *source = object();
    if (!source)
        return;
    QColor color = fillColor(source);
    if (source->hasOpacity())
        color.setAlphaF(std::clamp(source->value(QLatin1String("Opacity")).toDouble() / 100.0, 0.0, 1.0));
    const double size = source->value(QLatin1String("Size")).toDouble();
    setPen(QPen(QBrush(color), size * d->scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void GraphicsPenLayer::propertyChanged(QLatin1String key, const QVariant &newValue, const QVariant &oldValue)
{
    onValueChanged(key, newValue);
    GraphicsLayer::propertyChanged(key, newValue, oldValue);
}

void GraphicsPenLayer::onValueChanged(QLatin1String key, const QVariant &value)
{
    if (key == QLatin1String("Opacity") || key == QLatin1String("Size") || key == QLatin1String("FillColor"))
        refreshPen();
    else if (key == QLatin1String("PenAllowed"))
        allowPen(value.toBool());
}

void GraphicsPenLayer::allowPen(bool allowed)
{
    d->penAllowed = allowed;
    if (allowed) {
        if (!d->everyMove)
            d->everyMove.reset(new EveryPointerMove);
        // Made now, not by the first press: a canvas over the whole picture
        // takes long enough to lose the start of the stroke. A press without
        // one still tries again and tells when there is no memory for it.
        d->ensureCanvas();
    } else {
        d->everyMove.reset();
        if (d->strokes.isEmpty())
            d->canvas = QPixmap();
    }
}

QVariant GraphicsPenLayer::itemChange(GraphicsItemChange change, const QVariant &value)
{
    const QVariant result = GraphicsLayer::itemChange(change, value);
    if (change == ItemPositionHasChanged || change == ItemTransformHasChanged)
        placeCanvas();
    return result;
}

bool GraphicsPenLayer::event(QEvent *event)
{
    if (!d->penAllowed)
        return GraphicsLayer::event(event);
    const GraphicsObject *source = object();
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress: {
        auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
        d->button = mouse->button();
        if (!d->drawing() || !source)
            break;
        // A stroke that no canvas could hold would vanish: none begins.
        if (!d->ensureCanvas()) {
            d->button = Qt::NoButton;
            reportNotEnoughMemory();
            return true;
        }
        const double size = source->value(QLatin1String("Size")).toDouble();
        const QColor color = fillColor(source);
        const bool erase = d->button == Qt::RightButton || color == QColor(0, 0, 0, 0);
        d->current = PenStroke();
        d->current.color = color;
        d->current.width = transform().inverted().map(QPointF(size, size)).x();
        d->current.opacity = source->hasOpacity() ? source->value(QLatin1String("Opacity")).toDouble() / 100.0 : 1.0;
        d->current.erase = erase;
        const QPointF at = mapFromScene(mouse->scenePos());
        d->current.path.moveTo(at);
        // A click without a move still leaves a dot.
        d->current.path.addRect(QRectF(at, QSizeF(0.1, 0.1)));
        if (erase)
            d->draw(d->current);
        update();
        return true;
    }
    case QEvent::GraphicsSceneMouseMove: {
        if (!d->drawing())
            break;
        auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
        d->current.path.lineTo(mapFromScene(mouse->scenePos()));
        if (d->current.erase && d->ensureCanvas())
            d->draw(d->current);
        update();
        return true;
    }
    case QEvent::GraphicsSceneMouseRelease: {
        if (!d->drawing())
            break;
        const PenStroke finished = d->current;
        d->current = PenStroke();
        d->button = Qt::NoButton;
        // The picture changed under the stroke and its canvas could not be
        // made again: the stroke is not kept, nor recorded.
        if (!d->ensureCanvas()) {
            update();
            reportNotEnoughMemory();
            return true;
        }
        d->strokes.append(finished);
        d->draw(finished);
        update();
        auto *document = scene() ? qobject_cast<Document *>(scene()->parent()) : nullptr;
        if (document && document->commandManager())
            document->commandManager()->changePenLayer();
        return true;
    }
    default:
        break;
    }
    return GraphicsLayer::event(event);
}

QRectF GraphicsPenLayer::boundingRect() const
{
    const double margin = pen().widthF() / 2;
    return d->area.adjusted(-margin, -margin, margin, margin);
}

QPainterPath GraphicsPenLayer::shape() const
{
    QPainterPath path;
    if (d->penAllowed)
        path.addRect(boundingRect());
    return path;
}

bool GraphicsPenLayer::contains(const QPointF &point) const
{
    return d->penAllowed && GraphicsLayer::contains(point);
}

bool GraphicsPenLayer::collidesWithPath(const QPainterPath &path, Qt::ItemSelectionMode mode) const
{
    return d->penAllowed && GraphicsLayer::collidesWithPath(path, mode);
}

void GraphicsPenLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const bool live = !d->current.erase && !d->current.path.isEmpty();
    if ((d->strokes.isEmpty() && !live) || !d->ensureCanvas())
        return;
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (!d->drawn.isEmpty())
        painter->drawPixmap(d->fromCanvas(d->drawn), d->canvas, QRectF(d->drawn));
    if (live) {
        painter->setPen(strokePen(withAlpha(d->current.color, d->current.opacity), d->current.width));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(d->current.path);
    }
    painter->restore();
}
