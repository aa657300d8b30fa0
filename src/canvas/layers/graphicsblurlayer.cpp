#include "canvas/layers/graphicsblurlayer.h"

#include "app/application.h"
#include "canvas/gl/openglcontext.h"
#include "canvas/input/everypointermove.h"
#include "canvas/layers/blurtiles.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "tools/scaledimagecache.h"
#include "tools/util.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPointer>

#include <cstring>
#include <memory>

namespace {

const QLatin1String KeyImage("Image");
const QLatin1String KeySize("Size");
const QLatin1String KeyStrength("Strength");
const QLatin1String KeyBlurAllowed("BlurAllowed");

constexpr float BlurRadius = 50;

CommandManager *commandManager()
{
    Application *app = Application::instance();
    Document *document = app ? app->document() : nullptr;
    return document ? document->commandManager() : nullptr;
}

OpenGLContext *filterEngine()
{
    Application *app = Application::instance();
    return app ? app->openGLContext() : nullptr;
}

// Strokes are drawn into the picture; palette pictures take no painter.
QImage::Format paintableFormat(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        return QImage::Format_ARGB32_Premultiplied;
    default:
        return image.format();
    }
}

QImage paintable(const QImage &image)
{
    const QImage::Format format = paintableFormat(image);
    return format == image.format() ? image : image.convertToFormat(format);
}

void clearRect(QImage &image, const QRect &rect)
{
    const QRect area = rect & image.rect();
    if (area.isEmpty())
        return;
    const int bytes = area.width() * 4;
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memset(image.scanLine(y) + area.left() * 4, 0, size_t(bytes));
}

} // namespace

class GraphicsBlurLayer::Private
{
public:
    explicit Private(GraphicsBlurLayer *layer)
        : q(layer)
    {
    }

    GraphicsBlurLayer *const q;

    // A transparent overlay of that size; false when none could be made.
    bool reserveOverlay(const QSize &size)
    {
        if (overlay.size() != size)
            overlay = Util::transparentImage(size);
        return !overlay.isNull() || size.isEmpty();
    }

    // Why the stroke in progress will not be kept: what it painted goes at
    // once, the rest of it paints nothing, and its release records nothing.
    enum Refusal { Kept, NoBlur, NoMemory };

    void refuse(GraphicsBlurLayer *layer, Refusal why)
    {
        if (refusal == Kept)
            refusal = why;
        clearRect(overlay, overlayDirty & overlay.rect());
        overlayDirty = QRect();
        layer->update();
    }

    // At the release of a refused stroke: a sequence it began goes with it,
    // and the user learns why nothing was blurred.
    void tellRefused()
    {
        const Refusal why = refusal;
        refusal = Kept;
        if (CommandManager *manager = commandManager())
            manager->cancelBlur();
        if (why == NoMemory)
            GraphicsBlurLayer::reportNotEnoughMemory();
        else
            GraphicsBlurLayer::reportFailure(QStringLiteral("Не удалось размыть изображение."));
    }

    BlurElement segment;
    BlurElement stroke;
    // The stroke in progress; the buffer is kept between strokes and only
    // the part a stroke touched is cleared after it.
    QImage overlay;
    bool stroking = false;
    Refusal refusal = Kept;
    QRect overlayDirty;
    QImage picture;
    // The picture reduced to its size on screen once per change or zoom, not per paint.
    Util::ScaledImageCache shown;
    QImage source;
    // Of the picture, where strokes reached since it last changed there.
    BlurTiles blurred { BlurRadius };
    // While the layer has no picture, the tiles are made of the target's,
    // the one of this key, as strokes would be drawn on it: a sequence that
    // begins on it keeps them, and a hover converts it once, not per move.
    qint64 blurredOf = 0;
    QImage targetPicture;

    // The picture a press would blur: the layer's own, or before a sequence
    // the target's, which the sequence then begins on.
    QImage pictureToBlur()
    {
        if (!picture.isNull())
            return picture;
        GraphicsObject *object = target ? target->object() : nullptr;
        const QImage own = object ? object->valueAs<QImage>(KeyImage) : QImage();
        if (own.cacheKey() != blurredOf) {
            blurred.invalidate();
            blurredOf = own.cacheKey();
            targetPicture = paintable(own);
        }
        return targetPicture;
    }

    void forgetTarget()
    {
        blurredOf = 0;
        targetPicture = QImage();
    }

    // The picture strokes are drawn on, made of madeOf, and the item's rectangle.
    void take(const QImage &drawnOn, const QImage &madeOf)
    {
        picture = drawnOn;
        source = madeOf;
        const QPointF corner = q->transform().inverted().map(QPointF(madeOf.width(), madeOf.height()));
        q->setRect(QRectF(QPointF(0, 0), corner));
        forgetTarget();
    }
    QList<BlurElement> elements;
    QPointer<GraphicsItem> target;
    bool brushOn = false;
    // Held while the brush is on: a stroke gets every position the pointer passed.
    std::unique_ptr<EveryPointerMove> everyMove;
    int button = 0;
    QPointF lastPoint;
};

GraphicsBlurLayer::GraphicsBlurLayer(QObject *parent)
    : GraphicsLayer(QStringLiteral("Blur layer"), parent)
    , d(new Private(this))
{
    // Its tool's input reaches it through the scene's event filter; the clicks
    // of every other tool go to the items under it.
    setAcceptedMouseButtons(Qt::NoButton);
    connect(object(), &DocObject::valueChanged, this, &GraphicsBlurLayer::onObjectValueChanged);
}

GraphicsBlurLayer::~GraphicsBlurLayer() = default;

void GraphicsBlurLayer::setTarget(GraphicsItem *target)
{
    if (!target)
        return;
    d->target = target;
    setParentItem(target);
    reloadFromTarget();
}

GraphicsItem *GraphicsBlurLayer::target() const
{
    return d->target;
}

void GraphicsBlurLayer::reloadFromTarget()
{
    GraphicsObject *object = d->target ? d->target->object() : nullptr;
    setSourceImage(object ? object->valueAs<QImage>(KeyImage) : QImage());
}

void GraphicsBlurLayer::setSourceImage(const QImage &image)
{
    // The tiles follow every change of the layer's picture; before it has one
    // they are of the target's.
    const bool ofTarget = d->picture.isNull() && d->blurredOf != 0 && image.cacheKey() == d->blurredOf;
    const QImage picture = ofTarget ? d->targetPicture : paintable(image);
    const bool blurredAlready = ofTarget || (!d->picture.isNull() && picture.cacheKey() == d->picture.cacheKey());
    d->take(picture, image);
    if (!blurredAlready)
        d->blurred.invalidate();
    d->elements.clear();
    update();
}

QImage GraphicsBlurLayer::sourceImage() const
{
    return d->source;
}

QImage GraphicsBlurLayer::resultImage() const
{
    return d->picture;
}

QList<BlurElement> GraphicsBlurLayer::elements() const
{
    return d->elements;
}

void GraphicsBlurLayer::addElement(const BlurElement &element)
{
    addElements({element});
}

void GraphicsBlurLayer::addElements(const QList<BlurElement> &elements)
{
    d->elements.append(elements);
    if (d->picture.isNull()) {
        rebuild();
        return;
    }
    // The picture holds the source with the earlier strokes: the new ones go on
    // top, as a rebuild would draw them.
    QPainter painter(&d->picture);
    for (const BlurElement &element : elements) {
        painter.drawImage(element.rect, element.image);
        d->blurred.invalidate(element.rect.toAlignedRect());
    }
    painter.end();
    update();
}

void GraphicsBlurLayer::restore(const QImage &source, const QImage &result, const QList<BlurElement> &elements)
{
    if (result.isNull() || source.isNull() || result.size() != source.size()
        || result.format() != paintableFormat(source)) {
        setSourceImage(source);
        addElements(elements);
        return;
    }
    d->take(result, source);
    d->blurred.invalidate();
    d->elements = elements;
    update();
}

void GraphicsBlurLayer::removeLastElement()
{
    Q_ASSERT(!d->elements.isEmpty());
    if (d->elements.isEmpty())
        return;
    const QRectF removed = d->elements.takeLast().rect;
    const QImage source = paintable(d->source);
    if (d->picture.isNull() || d->picture.size() != source.size() || d->picture.format() != source.format()) {
        rebuild();
        return;
    }
    // Only the stroke's box changes: the source there, with the other strokes
    // that reach into it drawn again in their order.
    const QRect area = removed.toAlignedRect() & d->picture.rect();
    if (!area.isEmpty()) {
        const int bytes = area.width() * d->picture.depth() / 8;
        const int offset = area.left() * d->picture.depth() / 8;
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::memcpy(d->picture.scanLine(y) + offset, source.constScanLine(y) + offset, size_t(bytes));
        QPainter painter(&d->picture);
        painter.setClipRect(area);
        for (const BlurElement &element : qAsConst(d->elements)) {
            if (element.rect.intersects(QRectF(area)))
                painter.drawImage(element.rect, element.image);
        }
    }
    d->blurred.invalidate(area);
    update();
}

void GraphicsBlurLayer::clear()
{
    d->elements.clear();
    d->picture = QImage();
    d->shown.clear();
    d->overlay = QImage();
    d->stroking = false;
    d->overlayDirty = QRect();
    d->blurred.clear();
    d->forgetTarget();
    d->segment = BlurElement();
    d->stroke = BlurElement();
    update();
}

void GraphicsBlurLayer::rebuild()
{
    d->picture = paintable(d->source);
    if (!d->elements.isEmpty() && !d->picture.isNull()) {
        QPainter painter(&d->picture);
        for (const BlurElement &element : qAsConst(d->elements))
            painter.drawImage(element.rect, element.image);
    }
    d->blurred.invalidate();
    update();
}

void GraphicsBlurLayer::onObjectValueChanged(QLatin1String key, const QVariant &newValue, const QVariant &)
{
    if (!d->target || key != KeyBlurAllowed)
        return;
    d->brushOn = newValue.toBool();
    if (d->brushOn) {
        if (!d->everyMove)
            d->everyMove.reset(new EveryPointerMove);
        prepare();
    } else {
        d->everyMove.reset();
    }
    update();
}

void GraphicsBlurLayer::prepare()
{
    // What a first press would make otherwise, long enough on a large picture
    // to lose the start of the stroke: the overlay over the whole picture,
    // and the engine's blur program, frame buffer and blurred copy, warmed by
    // the tile at the picture's middle. A press makes what is still missing
    // and refuses the stroke without it.
    const QImage picture = d->pictureToBlur();
    if (picture.isNull() || !d->reserveOverlay(picture.size()))
        return;
    const QPoint middle = picture.rect().center();
    d->blurred.ensure(filterEngine(), picture, QRect(middle, QSize(1, 1)));
}

void GraphicsBlurLayer::prepareUnder(const QPointF &scenePos)
{
    const QImage picture = d->pictureToBlur();
    if (picture.isNull())
        return;
    // The dab a press there paints, in the picture's pixels; what cannot be
    // made now the press makes or refuses.
    const double half = brushWidth() * 0.5 + 1;
    const QPointF at = mapFromScene(scenePos);
    const QRect dab = transform().mapRect(QRectF(at - QPointF(half, half), at + QPointF(half, half))).toAlignedRect();
    d->blurred.ensure(filterEngine(), picture, dab & picture.rect());
}

bool GraphicsBlurLayer::event(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::GraphicsSceneMousePress && type != QEvent::GraphicsSceneMouseMove
        && type != QEvent::GraphicsSceneMouseRelease)
        return GraphicsLayer::event(event);
    auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
    if (type == QEvent::GraphicsSceneMousePress)
        d->button = int(mouse->button());
    if (type == QEvent::GraphicsSceneMouseMove && d->brushOn && !d->stroking && mouse->buttons() == Qt::NoButton)
        prepareUnder(mouse->scenePos());
    if (!d->brushOn || (d->button != Qt::LeftButton && d->button != Qt::RightButton))
        return GraphicsLayer::event(event);

    switch (type) {
    case QEvent::GraphicsSceneMousePress:
        // A refused press begins no stroke: its move and release are not ours.
        if (!press(mouse->scenePos()))
            d->button = 0;
        break;
    case QEvent::GraphicsSceneMouseMove:
        move(mouse->scenePos());
        break;
    default:
        // A press made while the brush was off began no stroke.
        if (d->stroking) {
            if (!finishStroke())
                d->tellRefused();
            else if (CommandManager *manager = commandManager())
                manager->changeBlur();
        }
        d->button = 0;
        break;
    }
    event->accept();
    return true;
}

double GraphicsBlurLayer::brushWidth() const
{
    const int size = object()->value(KeySize).toInt();
    QPointF width = transform().inverted().map(QPointF(size, size));
    auto *engine = qobject_cast<RenderEngine *>(scene());
    QGraphicsView *view = engine && engine->view() ? engine->view() : WorkplaceView::instance();
    width = view->transform().inverted().map(width);
    return width.x();
}

bool GraphicsBlurLayer::press(const QPointF &scenePos)
{
    // The overlay first: a stroke without one would be recorded and show
    // nothing, so without it nothing begins and nothing is recorded. The
    // picture it is drawn on is the target's, also when this press begins a
    // sequence that gives it to the layer.
    GraphicsObject *target = d->target ? d->target->object() : nullptr;
    const QSize size = target ? target->valueAs<QImage>(KeyImage).size() : d->picture.size();
    if (!d->reserveOverlay(size)) {
        reportNotEnoughMemory();
        return false;
    }
    CommandManager *manager = commandManager();
    if (manager)
        manager->startBlur();
    if (!d->reserveOverlay(d->picture.size())) {
        if (manager)
            manager->cancelBlur();
        reportNotEnoughMemory();
        return false;
    }
    d->segment = BlurElement();
    d->segment.radius = brushWidth();
    d->segment.strength = object()->value(KeyStrength).toInt() / 100.0;
    d->lastPoint = mapFromScene(scenePos);
    d->stroking = true;
    d->refusal = Private::Kept;
    d->overlayDirty = QRect();

    d->segment.path.moveTo(d->lastPoint);
    d->segment.path.addRect(QRectF(d->lastPoint, QSizeF(0.1, 0.1)));
    d->stroke = d->segment;
    paintSegment(d->segment);
    d->segment.path = QPainterPath();
    update();
    return true;
}

void GraphicsBlurLayer::move(const QPointF &scenePos)
{
    if (d->segment.path.isEmpty()) {
        d->segment.path.moveTo(d->lastPoint);
        d->stroke.path.moveTo(d->lastPoint);
    }
    const QPointF point = mapFromScene(scenePos);
    d->segment.path.lineTo(point);
    d->stroke.path.lineTo(point);
    d->lastPoint = point;
    paintSegment(d->segment);
    d->segment.path = QPainterPath();
    update();
}

void GraphicsBlurLayer::paintSegment(const BlurElement &element)
{
    if (d->overlay.isNull() || d->refusal != Private::Kept)
        return;
    QPainterPathStroker stroker;
    stroker.setWidth(element.radius);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // In the picture's pixels, where its blur is made.
    const QPainterPath outline = transform().map(stroker.createStroke(element.path).united(element.path));
    const QRect r = outline.boundingRect().adjusted(-1, -1, 1, 1).toRect() & d->overlay.rect();
    if (r.isEmpty())
        return;
    // The blur is of the picture as the earlier strokes left it: made for
    // the tiles this piece needs, the first time a stroke reaches them. A
    // stroke with a piece left unblurred would be kept as less than was drawn.
    if (!d->blurred.ensure(filterEngine(), d->picture, r)) {
        d->refuse(this, Private::NoBlur);
        return;
    }

    QPainter painter(&d->overlay);
    painter.setOpacity(element.strength);
    painter.setClipPath(outline, Qt::ReplaceClip);
    painter.drawImage(r.topLeft(), d->blurred.image(), r);
    painter.end();
    d->overlayDirty |= r;
}

bool GraphicsBlurLayer::finishStroke()
{
    // The patch is kept in the picture's pixels, as the overlay and undo see it.
    const double grow = d->stroke.radius * 0.5 + 1;
    const QRect r = transform().mapRect(d->stroke.path.boundingRect().adjusted(-grow, -grow, grow, grow)).toRect();
    if (d->refusal == Private::Kept) {
        d->stroke.image = d->overlay.copy(r);
        if (d->stroke.image.isNull())
            d->refuse(this, Private::NoMemory);
    }
    // The picture is shared with the document's until the first stroke draws
    // on it: that copy is made here, where it can be refused.
    if (d->refusal == Private::Kept && !d->picture.isNull() && !d->picture.isDetached()) {
        const QImage own = d->picture.copy();
        if (own.isNull())
            d->refuse(this, Private::NoMemory);
        else
            d->picture = own;
    }
    const bool kept = d->refusal == Private::Kept;
    if (kept) {
        d->stroke.rect = QRectF(r);
        d->elements.append(d->stroke);
    }

    // Nothing of the overlay lies outside what the stroke touched.
    const QRect touched = d->overlayDirty & d->overlay.rect();
    if (!d->picture.isNull() && !touched.isEmpty()) {
        QPainter painter(&d->picture);
        painter.drawImage(touched.topLeft(), d->overlay, touched);
    }
    clearRect(d->overlay, touched);
    d->blurred.invalidate(touched);
    d->overlayDirty = QRect();
    d->stroking = false;
    d->segment = BlurElement();
    d->stroke = BlurElement();
    update();
    return kept;
}

QPainterPath GraphicsBlurLayer::shape() const
{
    return d->brushOn ? GraphicsLayer::shape() : QPainterPath();
}

void GraphicsBlurLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!d->brushOn)
        return;
    // Until a stroke is drawn in, the picture is the one the target shows
    // under the layer.
    GraphicsObject *target = d->target ? d->target->object() : nullptr;
    const bool targetsOwn = target && target->valueAs<QImage>(KeyImage).cacheKey() == d->picture.cacheKey();
    if (!d->picture.isNull() && !targetsOwn) {
        // In the picture's own pixels: drawn through the layer's scale, a
        // copy or save of the picture would come out resampled.
        painter->save();
        painter->setWorldTransform(transform().inverted(), true);
        d->shown.draw(painter, QRectF(d->picture.rect()), d->picture);
        painter->restore();
    }
    // Only the box the stroke touched holds anything: it alone is reduced,
    // its edge is transparent, so it lies on the picture without a seam.
    const QRect touched = d->overlayDirty & d->overlay.rect();
    if (d->stroking && !touched.isEmpty()) {
        const QTransform toItem = transform().inverted();
        Util::drawImage(painter, toItem.mapRect(QRectF(touched)), d->overlay.copy(touched));
    }
}
