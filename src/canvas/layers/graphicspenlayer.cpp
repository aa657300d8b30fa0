#include "canvas/layers/graphicspenlayer.h"

#include "canvas/input/everypointermove.h"
#include "canvas/layers/penstroke.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "document/propertyvalue.h"
#include "tools/util.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainterPathStroker>
#include <QElapsedTimer>
#include <QTimer>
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
// How long a stroke's drawing into the canvas may hold the GUI thread at a time.
constexpr qint64 DrawSliceMs = 20;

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

// The area a pen of that width covers along path, in path's units.
QPainterPath penArea(const QPainterPath &path, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

// A stroke's outline as one area without overlaps: the raster fill of the
// stroker's own outline, whose joins and caps of a long path cross one
// another many times, takes far longer than the fill of their union.
QPainterPath strokeArea(const PenStroke &stroke)
{
    return penArea(stroke.path, stroke.width).simplified();
}

// The screen's pixels a layer with that transform to the device covers:
// its picture rectangle rounded out, and the transform from the layer into
// that box; transforms that differ by whole pixels share one box's drawing.
QRect deviceBox(const QTransform &device, const QRectF &area, QTransform *toBox)
{
    const QRect box = device.mapRect(area).toAlignedRect();
    *toBox = device * QTransform::fromTranslate(-box.left(), -box.top());
    return box;
}

bool sameTransform(const QTransform &a, const QTransform &b)
{
    return qFuzzyCompare(a.m11(), b.m11()) && qFuzzyCompare(a.m12() + 1, b.m12() + 1)
           && qFuzzyCompare(a.m21() + 1, b.m21() + 1) && qFuzzyCompare(a.m22(), b.m22())
           && qAbs(a.dx() - b.dx()) < 1e-6 && qAbs(a.dy() - b.dy()) < 1e-6;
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
        pending = Drawing();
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

    // A stroke drawn into the canvas piece by piece: the raster fill of a
    // long path's outline costs far more than its pieces' fills together.
    // A pen's pieces are united in a mask of its colour, which goes onto the
    // canvas with its opacity once they are all in; an eraser clears them.
    struct Drawing
    {
        bool active = false;
        PenStroke stroke;
        QVector<QLineF> pieces;
        int next = 0;
        QRect box;
        QImage mask;
    };
    Drawing pending;
    QTimer drawLater;

    void begin(const PenStroke &stroke)
    {
        pending = Drawing();
        pending.active = true;
        pending.stroke = stroke;
        const QTransform to = toCanvas();
        const QPainterPath &path = stroke.path;
        for (int i = 1; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isLineTo()) {
                const QPainterPath::Element from = path.elementAt(i - 1);
                pending.pieces.append(to.map(QLineF(from.x, from.y, e.x, e.y)));
            }
        }
        const double reach = scale * stroke.width / 2 + 2;
        pending.box = to.map(path).boundingRect().adjusted(-reach, -reach, reach, reach).toAlignedRect() & canvas.rect();
        if (!stroke.erase && !pending.box.isEmpty()) {
            pending.mask = QImage(pending.box.size(), QImage::Format_ARGB32_Premultiplied);
            if (!pending.mask.isNull())
                pending.mask.fill(Qt::transparent);
        }
    }

    // False when the time ran out first (untilMs on clock; -1: no limit).
    bool step(qint64 untilMs, const QElapsedTimer *clock)
    {
        Drawing &dr = pending;
        if (!dr.active)
            return true;
        if (canvas.isNull() || dr.box.isEmpty()) {
            dr = Drawing();
            return true;
        }
        const bool erase = dr.stroke.erase;
        const double width = scale * dr.stroke.width;
        if (!erase && dr.mask.isNull()) {
            // No memory for the mask: the whole outline at once.
            QPainter painter(&canvas);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(withAlpha(dr.stroke.color, dr.stroke.opacity));
            painter.drawPath(toCanvas().map(strokeArea(dr.stroke)));
            drawn |= dr.box;
            dr = Drawing();
            return true;
        }
        {
            QPaintDevice *target = erase ? static_cast<QPaintDevice *>(&canvas) : &dr.mask;
            QPainter painter(target);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            if (erase) {
                painter.setCompositionMode(QPainter::CompositionMode_Clear);
                painter.setBrush(Qt::black);
            } else {
                QColor opaque = dr.stroke.color;
                opaque.setAlpha(255);
                painter.setCompositionMode(QPainter::CompositionMode_Lighten);
                painter.setBrush(opaque);
                painter.translate(-dr.box.topLeft());
            }
            while (dr.next < dr.pieces.size()) {
                if (untilMs >= 0 && clock && clock->elapsed() >= untilMs)
                    return false;
                const QLineF line = dr.pieces.at(dr.next++);
                QPainterPath piece(line.p1());
                piece.lineTo(line.p2());
                painter.drawPath(penArea(piece, width));
            }
        }
        if (!erase) {
            QPainter painter(&canvas);
            painter.setOpacity(std::clamp(dr.stroke.opacity, 0.0, 1.0));
            painter.drawImage(dr.box.topLeft(), dr.mask);
            painter.end();
            // A margin beyond the pen's edge keeps the box's border
            // transparent for a smooth transform.
            drawn |= dr.box;
        }
        dr = Drawing();
        return true;
    }

    void finishDrawing()
    {
        drawLater.stop();
        step(-1, nullptr);
    }

    void draw(const PenStroke &stroke)
    {
        finishDrawing();
        begin(stroke);
        step(-1, nullptr);
    }

    // The finished strokes as the screen shows them, in its pixels at the
    // view's zoom, drawn as the stroke under way was: a large canvas reduced
    // to the screen loses its smooth edges and costs a reduction per repaint.
    QImage shown;
    QRect shownBox;
    QTransform toShown;
    bool shownValid = false;
    // The stroke under way in those pixels, in its colour without its
    // opacity: its pieces are united as they come, each move draws only its own.
    QImage live;
    QRect liveDirty;
    QPointF liveLast;

    void invalidateShown() { shownValid = false; }

    // The screen's pixels for the device transform, with every finished stroke.
    bool ensureShown(const QTransform &device)
    {
        QTransform to;
        const QRect box = deviceBox(device, area, &to);
        if (shownValid && box.size() == shownBox.size() && sameTransform(to, toShown)) {
            shownBox = box;
            return true;
        }
        if (box.isEmpty() || qint64(box.width()) * box.height() > 64LL * 1024 * 1024)
            return false;
        shown = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
        if (shown.isNull())
            return false;
        shown.fill(Qt::transparent);
        shownBox = box;
        toShown = to;
        QPainter painter(&shown);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (const PenStroke &stroke : qAsConst(strokes)) {
            painter.setCompositionMode(stroke.erase ? QPainter::CompositionMode_Clear
                                                    : QPainter::CompositionMode_SourceOver);
            painter.setBrush(withAlpha(stroke.color, stroke.opacity));
            painter.drawPath(toShown.map(strokeArea(stroke)));
        }
        painter.end();
        live = QImage();
        shownValid = true;
        return true;
    }

    // A piece of the stroke under way from the last point to at (a dot at
    // the press): an eraser clears the screen's copy, a pen unites it with
    // what the stroke drew so far.
    void drawLive(const QPainterPath &piece)
    {
        if (!shownValid)
            return;
        const QPainterPath outline = toShown.map(penArea(piece, current.width));
        if (current.erase) {
            QPainter painter(&shown);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setCompositionMode(QPainter::CompositionMode_Clear);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.drawPath(outline);
            return;
        }
        if (live.size() != shown.size()) {
            live = QImage(shown.size(), QImage::Format_ARGB32_Premultiplied);
            if (live.isNull())
                return;
            live.fill(Qt::transparent);
            liveDirty = QRect();
        }
        QColor opaque = current.color;
        opaque.setAlpha(255);
        QPainter painter(&live);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_Lighten);
        painter.setPen(Qt::NoPen);
        painter.setBrush(opaque);
        painter.drawPath(outline);
        liveDirty |= outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1) & live.rect();
    }

    double liveOpacity() const { return std::clamp(current.opacity, 0.0, 1.0); }

    // The stroke under way becomes part of the screen's copy as it showed.
    void keepLive()
    {
        if (!shownValid || live.isNull() || liveDirty.isEmpty())
            return;
        QPainter painter(&shown);
        painter.setOpacity(liveOpacity());
        painter.drawImage(liveDirty.topLeft(), live, liveDirty);
        painter.end();
        QPainter clear(&live);
        clear.setCompositionMode(QPainter::CompositionMode_Clear);
        clear.fillRect(liveDirty, Qt::transparent);
        liveDirty = QRect();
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
    d->drawLater.setSingleShot(true);
    d->drawLater.setInterval(0);
    connect(&d->drawLater, &QTimer::timeout, this, [this] {
        QElapsedTimer clock;
        clock.start();
        if (!d->step(DrawSliceMs, &clock))
            d->drawLater.start();
    });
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
    d->pending = Private::Drawing();
    d->invalidateShown();
    refreshPen();
    update();
}

void GraphicsPenLayer::clear()
{
    d->strokes.clear();
    d->canvas = QPixmap();
    d->pending = Private::Drawing();
    d->invalidateShown();
    // A new picture: the layer lies on it as it is, whatever the old one's
    // crops and resizes made of it.
    setTransform(QTransform());
    setPos(0, 0);
    update();
}

void GraphicsPenLayer::addPath(const PenStroke &stroke)
{
    // The list follows the history even when no canvas can show the stroke.
    d->finishDrawing();
    const bool shown = d->ensureCanvas();
    d->strokes.append(stroke);
    if (shown)
        d->draw(stroke);
    d->invalidateShown();
    update();
}

void GraphicsPenLayer::removeLastPath()
{
    d->finishDrawing();
    if (!d->strokes.isEmpty())
        d->strokes.removeLast();
    d->invalidateShown();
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
    d->finishDrawing();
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
    d->finishDrawing();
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
        d->finishDrawing();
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
        // Drawn on the screen's copy piece by piece; without one, an
        // eraser clears the canvas as it goes.
        QGraphicsView *view = scene() && !scene()->views().isEmpty() ? scene()->views().constFirst() : nullptr;
        if (!view || !d->ensureShown(deviceTransform(view->viewportTransform())))
            d->invalidateShown();
        d->liveDirty = QRect();
        d->liveLast = at;
        d->drawLive(d->current.path);
        if (erase && !d->shownValid)
            d->draw(d->current);
        update();
        return true;
    }
    case QEvent::GraphicsSceneMouseMove: {
        if (!d->drawing())
            break;
        auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
        const QPointF at = mapFromScene(mouse->scenePos());
        d->current.path.lineTo(at);
        QPainterPath piece(d->liveLast);
        piece.lineTo(at);
        d->liveLast = at;
        d->drawLive(piece);
        if (d->current.erase && !d->shownValid && d->ensureCanvas())
            d->draw(d->current);
        update();
        return true;
    }
    case QEvent::GraphicsSceneMouseRelease: {
        if (!d->drawing())
            break;
        const PenStroke finished = d->current;
        d->keepLive();
        d->current = PenStroke();
        d->button = Qt::NoButton;
        // The picture changed under the stroke and its canvas could not be
        // made again: the stroke is not kept, nor recorded.
        if (!d->ensureCanvas()) {
            d->invalidateShown();
            update();
            reportNotEnoughMemory();
            return true;
        }
        d->strokes.append(finished);
        // The screen shows it already: the canvas gets it in slices.
        d->finishDrawing();
        d->begin(finished);
        d->drawLater.start();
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

void GraphicsPenLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *widget)
{
    const bool live = !d->current.erase && !d->current.path.isEmpty();
    // In a view, the screen's copy in its own pixels.
    QTransform toBox;
    const QRect box = deviceBox(painter->worldTransform(), d->area, &toBox);
    const bool anything = !d->strokes.isEmpty() || !d->current.path.isEmpty();
    if (widget && anything && d->ensureShown(painter->worldTransform())) {
        painter->save();
        painter->resetTransform();
        painter->drawImage(box.topLeft(), d->shown);
        if (live && !d->liveDirty.isEmpty()) {
            painter->setOpacity(d->liveOpacity());
            painter->drawImage(box.topLeft() + d->liveDirty.topLeft(), d->live, d->liveDirty);
        }
        painter->restore();
        return;
    }
    // Elsewhere (a rendering of the scene) from the canvas, which gets the
    // stroke drawn last now.
    d->finishDrawing();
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
