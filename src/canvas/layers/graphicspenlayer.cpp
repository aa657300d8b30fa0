#include "canvas/layers/graphicspenlayer.h"

#include "canvas/layers/penstroke.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "document/propertyvalue.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The canvas is this high whatever the picture, unless one of the bounds
// below says less: a long strip must not ask for a giant pixmap.
const double kCanvasHeight = 4000;
const double kMaxSide = 16384;
const double kPixelBudget = 32.0 * 1024 * 1024;

double canvasScale(const QSize &size)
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
    PenStroke current;
    QList<PenStroke> strokes;
    QPixmap canvas;
    QSize canvasSize;
    double scale = 1.0;
    bool penAllowed = false;
    int button = Qt::NoButton;

    bool drawing() const { return button == Qt::LeftButton || button == Qt::RightButton; }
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
    setRect(QRectF(QPointF(0, 0), QSizeF(size)));
    d->scale = canvasScale(size);
    d->canvasSize = size.isEmpty() ? QSize()
                                   : QSize(std::max(1, int(std::lround(size.width() * d->scale))),
                                           std::max(1, int(std::lround(size.height() * d->scale))));
    d->canvas = QPixmap();
    redrawAll();
    refreshPen();
    update();
}

void GraphicsPenLayer::clear()
{
    d->scale = 1.0;
    d->canvas = QPixmap();
    d->strokes.clear();
    update();
}

void GraphicsPenLayer::addPath(const PenStroke &stroke)
{
    d->strokes.append(stroke);
    // The canvas holds every earlier stroke: the new one goes on top.
    drawStroke(stroke);
}

void GraphicsPenLayer::removeLastPath()
{
    if (!d->strokes.isEmpty())
        d->strokes.removeLast();
    redrawAll();
}

bool GraphicsPenLayer::isEmpty() const
{
    const bool drawn = std::any_of(d->strokes.cbegin(), d->strokes.cend(),
                                   [](const PenStroke &stroke) { return !stroke.erase; });
    if (!drawn || d->canvas.isNull())
        return true;
    return isTransparent(d->canvas.toImage());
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

QPixmap GraphicsPenLayer::canvas() const
{
    return d->canvas;
}

bool GraphicsPenLayer::isPenAllowed() const
{
    return d->penAllowed;
}

bool GraphicsPenLayer::ensureCanvas()
{
    if (d->canvas.isNull() && !d->canvasSize.isEmpty()) {
        d->canvas = QPixmap(d->canvasSize);
        d->canvas.fill(Qt::transparent);
    }
    return !d->canvas.isNull();
}

void GraphicsPenLayer::drawStroke(const PenStroke &stroke)
{
    if (!ensureCanvas())
        return;
    {
        QPainter painter(&d->canvas);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(stroke.erase ? QPainter::CompositionMode_Clear
                                                : QPainter::CompositionMode_SourceOver);
        painter.setPen(strokePen(withAlpha(stroke.color, stroke.opacity), d->scale * stroke.width));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(QTransform::fromScale(d->scale, d->scale).map(stroke.path));
    }
    update();
}

void GraphicsPenLayer::redrawAll()
{
    if (d->strokes.isEmpty()) {
        // Nothing to show: no canvas is kept for it.
        d->canvas = QPixmap();
        update();
        return;
    }
    if (!ensureCanvas())
        return;
    d->canvas.fill(Qt::transparent);
    for (const PenStroke &stroke : qAsConst(d->strokes))
        drawStroke(stroke);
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
        d->penAllowed = value.toBool();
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
        ensureCanvas();
        if (erase)
            drawStroke(d->current);
        else
            update();
        return true;
    }
    case QEvent::GraphicsSceneMouseMove: {
        if (!d->drawing())
            break;
        auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
        d->current.path.lineTo(mapFromScene(mouse->scenePos()));
        if (d->current.erase)
            drawStroke(d->current);
        else
            update();
        return true;
    }
    case QEvent::GraphicsSceneMouseRelease: {
        if (!d->drawing())
            break;
        d->strokes.append(d->current);
        drawStroke(d->current);
        d->current = PenStroke();
        auto *document = scene() ? qobject_cast<Document *>(scene()->parent()) : nullptr;
        if (document && document->commandManager())
            document->commandManager()->changePenLayer();
        d->button = Qt::NoButton;
        return true;
    }
    default:
        break;
    }
    return GraphicsLayer::event(event);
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
    if (d->canvas.isNull())
        return;
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QSizeF size = rect().size();
    painter->drawPixmap(QRect(0, 0, int(size.width()), int(size.height())), d->canvas);
    if (!d->current.erase && !d->current.path.isEmpty()) {
        painter->setPen(strokePen(withAlpha(d->current.color, d->current.opacity), d->current.width));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(d->current.path);
    }
    painter->restore();
}
