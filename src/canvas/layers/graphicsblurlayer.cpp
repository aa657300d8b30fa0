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

#include <QColorSpace>
#include <QElapsedTimer>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPointer>
#include <QStyleOptionGraphicsItem>
#include <QTimer>

#include <cstring>
#include <memory>

namespace {

const QLatin1String KeyImage("Image");
const QLatin1String KeySize("Size");
const QLatin1String KeyStrength("Strength");
const QLatin1String KeyBlurAllowed("BlurAllowed");

constexpr float BlurRadius = 50;

// How long the pieces of a stroke may hold the GUI thread at a time: the
// rest is drawn on the next turns of the event loop.
constexpr qint64 SliceMs = 20;
// The pieces are blurred in bands of this height, a pass's block, so a slice
// ends soon after its time is up.
constexpr int BandHeight = 256;
constexpr qint64 FrameMs = 16;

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

// A piece of the stroke in progress: its outline in the picture's pixels and
// how far down its box the blur is made.
struct GraphicsBlurLayer::Piece
{
    double strength = 1;
    QPainterPath outline;
    QRect box;
    int blurredTo = 0;
};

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
    // The pieces of the stroke not yet drawn: on the screen's copy at each
    // turn of the event loop, at the picture's size in slices, so that a
    // stroke given all at once neither holds the window nor shows late.
    QList<Piece> toShow;
    QList<Piece> toDraw;
    // While the view shows the picture reduced: the stroke as the screen
    // shows it, blurred from the picture reduced to that size.
    bool previewing = false;
    QSize previewSize;
    QImage preview;
    QRect previewDirty;
    // The picture as the screen shows it, and that at half the size, which
    // the preview blurs.
    QImage previewBase;
    QImage previewSource;
    qint64 previewOf = 0;
    BlurTiles previewBlurred { BlurRadius };
    // A released stroke whose pieces are still drawn: it is the last
    // element, its patch reserved.
    bool released = false;
    QImage patch;
    QRect patchRect;
    // The picture's own copy, made row by row after the first release of a sequence.
    QImage ownPicture;
    int ownRows = 0;
    bool hoverPending = false;
    QPointF hoverAt;
    QElapsedTimer hoverClock;
    QTimer work;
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
    d->work.setSingleShot(true);
    d->work.setInterval(0);
    connect(&d->work, &QTimer::timeout, this, &GraphicsBlurLayer::runWork);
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
    complete();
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
    const_cast<GraphicsBlurLayer *>(this)->complete();
    return d->picture;
}

QList<BlurElement> GraphicsBlurLayer::elements() const
{
    const_cast<GraphicsBlurLayer *>(this)->complete();
    return d->elements;
}

int GraphicsBlurLayer::strokeCount() const
{
    return d->elements.size();
}

BlurElement GraphicsBlurLayer::lastStroke() const
{
    return d->elements.isEmpty() ? BlurElement() : d->elements.constLast();
}

void GraphicsBlurLayer::addElement(const BlurElement &element)
{
    addElements({element});
}

void GraphicsBlurLayer::addElements(const QList<BlurElement> &elements)
{
    complete();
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
    complete();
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
    complete();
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
    complete();
    d->elements.clear();
    d->picture = QImage();
    d->shown.clear();
    d->overlay = QImage();
    d->stroking = false;
    d->overlayDirty = QRect();
    d->blurred.clear();
    d->previewBlurred.clear();
    d->preview = QImage();
    d->previewBase = QImage();
    d->previewSource = QImage();
    d->previewOf = 0;
    d->forgetTarget();
    d->segment = BlurElement();
    d->stroke = BlurElement();
    update();
}

void GraphicsBlurLayer::rebuild()
{
    complete();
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
    if (!d->brushOn)
        complete();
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
    // And the screen's copy of it.
    if (readyPreview(picture)) {
        const QRectF under = QTransform::fromScale(double(d->previewSource.width()) / picture.width(),
                                                   double(d->previewSource.height()) / picture.height())
                                 .mapRect(QRectF(dab));
        d->previewBlurred.ensure(filterEngine(), d->previewSource,
                                 under.toAlignedRect().adjusted(-1, -1, 1, 1) & d->previewSource.rect());
    }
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
    // Hovers are merged per frame: a hover soon after the last one made
    // waits for the next turn of the event loop, where only the last of
    // those that waited is prepared.
    if (type == QEvent::GraphicsSceneMouseMove && d->brushOn && !d->stroking && mouse->buttons() == Qt::NoButton) {
        d->hoverAt = mouse->scenePos();
        if (!d->hoverClock.isValid() || d->hoverClock.elapsed() >= FrameMs) {
            d->hoverPending = false;
            prepareUnder(d->hoverAt);
            d->hoverClock.start();
        } else {
            d->hoverPending = true;
            d->work.start();
        }
    }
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
    // A stroke still drawn in is finished first: this one blurs its result.
    complete();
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
    startPreview();

    d->segment.path.moveTo(d->lastPoint);
    d->segment.path.addRect(QRectF(d->lastPoint, QSizeF(0.1, 0.1)));
    d->stroke = d->segment;
    // The first dab at once: a press that cannot blur begins no stroke.
    Piece dab = pieceOf(d->segment);
    if (d->previewing)
        showPiece(dab);
    drawPiece(dab, -1);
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
    // Every position is kept; what the moves of one turn of the event loop
    // painted shows in one repaint.
    const Piece piece = pieceOf(d->segment);
    if (d->previewing)
        d->toShow.append(piece);
    d->toDraw.append(piece);
    d->segment.path = QPainterPath();
    d->work.start();
}

GraphicsBlurLayer::Piece GraphicsBlurLayer::pieceOf(const BlurElement &element) const
{
    QPainterPathStroker stroker;
    stroker.setWidth(element.radius);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    Piece piece;
    piece.strength = element.strength;
    // In the picture's pixels, where its blur is made. A piece of lines
    // covers nothing of its own beyond its stroke, the press's square does.
    QPainterPath outline = stroker.createStroke(element.path);
    if (element.path.elementCount() > 2)
        outline = outline.united(element.path);
    piece.outline = transform().map(outline);
    piece.box = piece.outline.boundingRect().adjusted(-1, -1, 1, 1).toRect() & d->overlay.rect();
    piece.blurredTo = piece.box.top();
    return piece;
}

void GraphicsBlurLayer::startPreview()
{
    d->toShow.clear();
    d->toDraw.clear();
    d->previewing = readyPreview(d->picture);
}

bool GraphicsBlurLayer::readyPreview(const QImage &picture)
{
    auto *engine = qobject_cast<RenderEngine *>(scene());
    QGraphicsView *view = engine && engine->view() ? engine->view() : WorkplaceView::instance();
    if (picture.isNull() || !view)
        return false;
    // The size the layer's paint reduces the picture to.
    const QTransform device = deviceTransform(view->viewportTransform());
    const double f = std::min(1.0, QStyleOptionGraphicsItem::levelOfDetailFromTransform(device));
    const QRect t = QRectF(QPointF(0, 0), size()).toRect();
    const QSize shown(qRound(t.width() * f), qRound(t.height() * f));
    // Where the screen shows most of the picture's pixels, the stroke is drawn as it is.
    if (shown.isEmpty() || shown.width() * 2 > picture.width() || shown.height() * 2 > picture.height())
        return false;
    if (d->previewSize != shown || d->preview.isNull()) {
        d->preview = Util::transparentImage(shown);
        d->previewDirty = QRect();
        d->previewSize = shown;
        if (d->preview.isNull())
            return false;
    }
    if (d->previewOf != picture.cacheKey() || d->previewBase.size() != shown) {
        // What the screen shows, when it was reduced a moment ago; else a
        // quick reduction, which the blur smooths out.
        QImage reduced = Util::ScaledImageCache::find(picture, shown);
        if (reduced.isNull())
            reduced = picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (!setPreviewBase(reduced))
            return false;
        d->previewOf = picture.cacheKey();
    }
    return true;
}

bool GraphicsBlurLayer::setPreviewBase(const QImage &reduced)
{
    const QSize half((reduced.width() + 1) / 2, (reduced.height() + 1) / 2);
    const QImage source = reduced.isNull() ? QImage() : reduced.scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    d->previewBlurred.invalidate();
    if (source.isNull()) {
        d->previewBase = QImage();
        d->previewSource = QImage();
        d->previewOf = 0;
        return false;
    }
    d->previewBase = reduced;
    d->previewSource = source;
    return true;
}

void GraphicsBlurLayer::showPiece(const Piece &piece)
{
    const QTransform toPreview = QTransform::fromScale(double(d->previewSize.width()) / d->picture.width(),
                                                       double(d->previewSize.height()) / d->picture.height());
    const QPainterPath outline = toPreview.map(piece.outline);
    const QRect r = outline.boundingRect().adjusted(-1, -1, 1, 1).toRect() & d->preview.rect();
    if (r.isEmpty() || d->refusal != Private::Kept)
        return;
    // The blur is smooth: made at half the screen's size, it shows the same.
    const QRectF half(r.x() / 2.0, r.y() / 2.0, r.width() / 2.0, r.height() / 2.0);
    if (!d->previewBlurred.ensure(filterEngine(), d->previewSource, half.toAlignedRect().adjusted(-1, -1, 1, 1)))
        return;
    QPainter painter(&d->preview);
    painter.setOpacity(piece.strength);
    painter.setClipPath(outline, Qt::ReplaceClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(r), d->previewBlurred.image(), half);
    painter.end();
    d->previewDirty |= r;
}

bool GraphicsBlurLayer::drawPiece(Piece &piece, qint64 untilMs, const QElapsedTimer *clock)
{
    if (d->overlay.isNull() || d->refusal != Private::Kept || piece.box.isEmpty())
        return true;
    // The blur is of the picture as the earlier strokes left it: made for
    // the tiles this piece needs, the first time a stroke reaches them, band
    // by band. A stroke with a piece left unblurred would be kept as less
    // than was drawn.
    while (piece.blurredTo <= piece.box.bottom()) {
        if (untilMs >= 0 && clock && clock->elapsed() >= untilMs)
            return false;
        const QRect band(piece.box.left(), piece.blurredTo, piece.box.width(),
                         std::min(BandHeight, piece.box.bottom() + 1 - piece.blurredTo));
        if (!d->blurred.ensure(filterEngine(), d->picture, band)) {
            d->refuse(this, Private::NoBlur);
            return true;
        }
        piece.blurredTo = band.bottom() + 1;
    }
    QPainter painter(&d->overlay);
    painter.setOpacity(piece.strength);
    painter.setClipPath(piece.outline, Qt::ReplaceClip);
    painter.drawImage(piece.box.topLeft(), d->blurred.image(), piece.box);
    painter.end();
    d->overlayDirty |= piece.box;
    return true;
}

void GraphicsBlurLayer::showPieces(bool repaint)
{
    if (d->toShow.isEmpty())
        return;
    // The blur under all of them in one go: each pass costs about as much
    // for a small piece as for a block.
    const double sx = double(d->previewSource.width()) / d->picture.width();
    const double sy = double(d->previewSource.height()) / d->picture.height();
    QRect under;
    for (const Piece &piece : qAsConst(d->toShow))
        under |= QTransform::fromScale(sx, sy).mapRect(QRectF(piece.box)).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (d->refusal == Private::Kept)
        d->previewBlurred.ensure(filterEngine(), d->previewSource, under & d->previewSource.rect());
    for (const Piece &piece : qAsConst(d->toShow))
        showPiece(piece);
    d->toShow.clear();
    if (repaint)
        update();
}

bool GraphicsBlurLayer::drawPieces(qint64 untilMs, const QElapsedTimer *clock, bool repaint)
{
    while (!d->toDraw.isEmpty()) {
        if (!drawPiece(d->toDraw.first(), untilMs, clock))
            return false;
        d->toDraw.removeFirst();
        // Without a preview the screen shows the overlay itself.
        if (!d->previewing && repaint)
            update();
    }
    return true;
}

void GraphicsBlurLayer::runWork()
{
    if (d->hoverPending && !d->stroking) {
        d->hoverPending = false;
        prepareUnder(d->hoverAt);
        d->hoverClock.start();
    }
    d->hoverPending = false;
    // What the screen shows first, painted before the picture's pixels go on.
    if (!d->toShow.isEmpty()) {
        showPieces();
        if (!d->toDraw.isEmpty() || d->released)
            d->work.start();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    if (!copyPicture(SliceMs, &clock) || !drawPieces(SliceMs, &clock)) {
        d->work.start();
        return;
    }
    if (d->released)
        commitStroke();
}

void GraphicsBlurLayer::complete()
{
    if (d->toShow.isEmpty() && d->toDraw.isEmpty() && !d->released)
        return;
    showPieces();
    copyPicture(-1, nullptr);
    drawPieces(-1, nullptr);
    if (d->released)
        commitStroke();
}

bool GraphicsBlurLayer::copyPicture(qint64 untilMs, const QElapsedTimer *clock)
{
    QImage &own = d->ownPicture;
    if (own.isNull())
        return true;
    const QImage &shared = d->picture;
    const size_t bytes = size_t(std::min(own.bytesPerLine(), shared.bytesPerLine()));
    while (d->ownRows < own.height()) {
        if (untilMs >= 0 && clock && clock->elapsed() >= untilMs)
            return false;
        const int end = std::min(own.height(), d->ownRows + 64);
        for (int y = d->ownRows; y < end; ++y)
            std::memcpy(own.scanLine(y), shared.constScanLine(y), bytes);
        d->ownRows = end;
    }
    own.setColorTable(shared.colorTable());
    own.setDotsPerMeterX(shared.dotsPerMeterX());
    own.setDotsPerMeterY(shared.dotsPerMeterY());
    own.setOffset(shared.offset());
    own.setDevicePixelRatio(shared.devicePixelRatio());
    own.setColorSpace(shared.colorSpace());
    for (const QString &key : shared.textKeys())
        own.setText(key, shared.text(key));
    d->picture = own;
    own = QImage();
    return true;
}

bool GraphicsBlurLayer::finishStroke()
{
    QElapsedTimer clock;
    clock.start();
    // The patch is kept in the picture's pixels, as the overlay and undo see it.
    const double grow = d->stroke.radius * 0.5 + 1;
    const QRect r = transform().mapRect(d->stroke.path.boundingRect().adjusted(-grow, -grow, grow, grow)).toRect();
    if (d->refusal == Private::Kept) {
        d->patch = QImage(r.size(), d->overlay.format());
        if (d->patch.isNull())
            d->refuse(this, Private::NoMemory);
    }
    // The picture is shared with the document's until the first stroke draws
    // on it: the memory of that copy is taken here, where it can be refused,
    // and filled in slices.
    if (d->refusal == Private::Kept && !d->picture.isNull() && !d->picture.isDetached()) {
        d->ownPicture = QImage(d->picture.size(), d->picture.format());
        d->ownRows = 0;
        if (d->ownPicture.isNull())
            d->refuse(this, Private::NoMemory);
    }
    const bool kept = d->refusal == Private::Kept;
    if (!kept) {
        d->toShow.clear();
        d->toDraw.clear();
        d->patch = QImage();
        d->ownPicture = QImage();
        commitStroke();
        return false;
    }
    BlurElement element = d->stroke;
    element.rect = QRectF(r);
    d->elements.append(element);
    d->patchRect = r;
    d->released = true;
    // Without a preview a short stroke is drawn in at once. The rest follows
    // on the next turns of the event loop: first what the screen shows, then
    // the picture's pixels in slices, the element's patch filled in as they end.
    if (!d->previewing && copyPicture(SliceMs, &clock) && drawPieces(SliceMs, &clock))
        commitStroke();
    else
        d->work.start();
    return true;
}

void GraphicsBlurLayer::commitStroke()
{
    const bool wasReleased = d->released;
    d->released = false;
    if (wasReleased && !d->elements.isEmpty()) {
        // What the stroke painted, in its box; a piece that could not be
        // blurred after the release is missing from both.
        QImage &patch = d->patch;
        patch.fill(Qt::transparent);
        const QRect inside = d->patchRect & d->overlay.rect();
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            std::memcpy(patch.scanLine(y - d->patchRect.top()) + size_t(inside.left() - d->patchRect.left()) * 4,
                        d->overlay.constScanLine(y) + size_t(inside.left()) * 4, size_t(inside.width()) * 4);
        }
        d->elements.last().image = patch;
        if (d->refusal != Private::Kept)
            reportFailure(QStringLiteral("Не удалось размыть изображение."));
        d->refusal = Private::Kept;
    }
    // A stroke refused at its release keeps its reason for the release to tell.
    d->patch = QImage();

    // Nothing of the overlay lies outside what the stroke touched.
    const QRect touched = d->overlayDirty & d->overlay.rect();
    if (!d->picture.isNull() && !touched.isEmpty()) {
        QPainter painter(&d->picture);
        painter.drawImage(touched.topLeft(), d->overlay, touched);
    }
    clearRect(d->overlay, touched);
    d->blurred.invalidate(touched);
    d->overlayDirty = QRect();

    // The screen's copy of the picture with the stroke is the one shown
    // while it was drawn: the repaint does not reduce the whole picture again.
    const QRect shownDirty = d->previewDirty & d->preview.rect();
    bool shownAlready = false;
    if (d->previewing && wasReleased && !shownDirty.isEmpty() && !d->picture.isNull()) {
        QImage reduced = d->previewBase.copy();
        if (!reduced.isNull()) {
            QPainter painter(&reduced);
            painter.drawImage(shownDirty.topLeft(), d->preview, shownDirty);
            painter.end();
            Util::ScaledImageCache::share(d->picture, reduced);
            shownAlready = true;
            if (setPreviewBase(reduced))
                d->previewOf = d->picture.cacheKey();
        }
    }
    clearRect(d->preview, shownDirty);
    d->previewDirty = QRect();
    d->previewing = false;
    d->toShow.clear();
    d->toDraw.clear();
    d->stroking = false;
    d->segment = BlurElement();
    d->stroke = BlurElement();
    // The screen shows the stroke already, as the next repaint will.
    if (!shownAlready)
        update();
}

QPainterPath GraphicsBlurLayer::shape() const
{
    return d->brushOn ? GraphicsLayer::shape() : QPainterPath();
}

void GraphicsBlurLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!d->brushOn)
        return;
    // The moves since the last frame: on the screen's copy, or without one
    // in the overlay the screen shows.
    if (!d->toShow.isEmpty())
        showPieces(false);
    if (!d->previewing && !d->toDraw.isEmpty())
        drawPieces(-1, nullptr, false);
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
    if (d->stroking && d->previewing) {
        const QRect shown = d->previewDirty & d->preview.rect();
        if (!shown.isEmpty()) {
            // The screen's copy of the picture, laid over it in its pixels.
            const QRectF r(d->picture.rect());
            const QRectF to(shown.x() * r.width() / d->preview.width(), shown.y() * r.height() / d->preview.height(),
                            shown.width() * r.width() / d->preview.width(),
                            shown.height() * r.height() / d->preview.height());
            painter->save();
            painter->setWorldTransform(transform().inverted(), true);
            painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter->drawImage(to, d->preview, QRectF(shown));
            painter->restore();
        }
        return;
    }
    const QRect touched = d->overlayDirty & d->overlay.rect();
    if (d->stroking && !touched.isEmpty()) {
        const QTransform toItem = transform().inverted();
        Util::drawImage(painter, toItem.mapRect(QRectF(touched)), d->overlay.copy(touched));
    }
}
