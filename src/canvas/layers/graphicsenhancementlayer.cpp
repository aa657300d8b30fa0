#include "canvas/layers/graphicsenhancementlayer.h"

#include "app/application.h"
#include "canvas/gl/openglcontext.h"
#include "document/graphicsobject.h"
#include "tools/opencv_tools.h"
#include "tools/scaledimagecache.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionGraphicsItem>
#include <QTimer>

#include <cmath>

namespace {

// Held still this long, a drag shows the full picture.
constexpr int dragPauseMs = 250;

ImageSettings sum(const ImageSettings &a, const ImageSettings &b)
{
    return ImageSettings(a.exposure + b.exposure, a.contrast + b.contrast, a.saturation + b.saturation,
                         a.temperature + b.temperature, a.tint + b.tint, a.highlights + b.highlights,
                         a.shadows + b.shadows);
}

float *field(ImageSettings &settings, Enums::ImageEnhancement kind)
{
    switch (kind) {
    case Enums::Exposure:
        return &settings.exposure;
    case Enums::Contrast:
        return &settings.contrast;
    case Enums::Highlights:
        return &settings.highlights;
    case Enums::Shadow:
        return &settings.shadows;
    case Enums::Saturation:
        return &settings.saturation;
    case Enums::Temperature:
        return &settings.temperature;
    case Enums::Tint:
        return &settings.tint;
    }
    return nullptr;
}

} // namespace

class GraphicsEnhancementLayer::Private
{
public:
    explicit Private(GraphicsEnhancementLayer *q) : q(q) {}

    QImage targetImage() const
    {
        GraphicsObject *object = target ? target->object() : nullptr;
        return object ? object->valueAs<QImage>(QLatin1String("Image")) : QImage();
    }

    // A pass over the prepared run; null when it gave nothing.
    QImage pass() const
    {
        return engine && editing ? engine->applyImageSettings(current) : QImage();
    }

    // The picture's size in device pixels in the views that show it, never
    // larger than the source; empty when no view shows it.
    QSize viewSize() const
    {
        QSize size;
        if (!target || !q->scene())
            return size;
        const QRectF rect = target->rect();
        for (QGraphicsView *view : q->scene()->views()) {
            if (!view->isVisible())
                continue;
            const QRectF shown = (q->sceneTransform() * view->viewportTransform()).mapRect(rect);
            const qreal ratio = view->viewport()->devicePixelRatioF();
            size = size.expandedTo(QSize(int(std::ceil(shown.width() * ratio)), int(std::ceil(shown.height() * ratio))));
        }
        return size.boundedTo(source.size());
    }

    // A full pass failed: the user hears of it once until one works again,
    // after the drag if one is under way, and not from inside the caller's work.
    void tellFailed()
    {
        if (failureTold)
            return;
        failureTold = true;
        if (dragging)
            tellAfterDrag = true;
        else
            tellLater();
    }

    void tellLater()
    {
        QTimer::singleShot(0, q, [] { reportFailure(QStringLiteral("Не удалось улучшить изображение.")); });
    }

    // Drops what a drag showed and any pass still to come.
    void settle()
    {
        passTimer.stop();
        pauseTimer.stop();
        stale = false;
        preview = QImage();
    }

    GraphicsEnhancementLayer *q;
    QImage result;
    // The result reduced to its size on screen once per change or zoom, not per paint.
    Util::ScaledImageCache shown;
    QImage source;
    QPointer<GraphicsItem> target;
    QPointer<OpenGLContext> engine;
    ImageSettings current;
    ImageSettings base;
    bool editing = false;
    bool dragging = false;
    // The result is not the pass of the current settings yet.
    bool stale = false;
    // The pass at the view's size, shown instead of the result during a drag.
    QImage preview;
    bool failureTold = false;
    bool tellAfterDrag = false;
    // A change waits for the end of the event-loop turn.
    QTimer passTimer;
    QTimer pauseTimer;
};

GraphicsEnhancementLayer::GraphicsEnhancementLayer(QObject *parent)
    : GraphicsLayer(QStringLiteral("Enhancement layer"), parent)
    , d(new Private(this))
{
    if (Application *app = Application::instance())
        d->engine = app->openGLContext();
    d->passTimer.setSingleShot(true);
    d->passTimer.setInterval(0);
    connect(&d->passTimer, &QTimer::timeout, this, [this] { runPendingPass(); });
    d->pauseTimer.setSingleShot(true);
    d->pauseTimer.setInterval(dragPauseMs);
    connect(&d->pauseTimer, &QTimer::timeout, this, [this] {
        if (d->stale)
            runFullPass();
    });
}

GraphicsEnhancementLayer::~GraphicsEnhancementLayer() = default;

void GraphicsEnhancementLayer::setTarget(GraphicsItem *target)
{
    if (!target)
        return;
    prepareGeometryChange();
    d->target = target;
}

GraphicsItem *GraphicsEnhancementLayer::target() const
{
    return d->target;
}

bool GraphicsEnhancementLayer::beginEditing()
{
    reloadSource();
    d->failureTold = false;
    d->editing = false;
    if (!d->engine)
        return false;
    d->engine->prepareFramebuffer(d->source.size());
    d->editing = d->engine->bindImageTexture(d->source, 0);
    return d->editing;
}

void GraphicsEnhancementLayer::endEditing()
{
    d->settle();
    d->result = d->source;
    d->editing = false;
    if (d->engine)
        d->engine->releaseGlResources();
    update();
}

bool GraphicsEnhancementLayer::isEditing() const
{
    return d->editing;
}

void GraphicsEnhancementLayer::reloadSource()
{
    d->settle();
    d->source = d->targetImage();
    d->result = d->source;
    d->current = ImageSettings();
    update();
}

void GraphicsEnhancementLayer::setDragging(bool dragging)
{
    if (d->dragging == dragging)
        return;
    d->dragging = dragging;
    if (dragging)
        return;
    if (d->tellAfterDrag) {
        d->tellAfterDrag = false;
        d->tellLater();
    }
    d->pauseTimer.stop();
    // The last values at full size, at the end of this turn.
    if (d->stale && !d->passTimer.isActive())
        d->passTimer.start();
}

bool GraphicsEnhancementLayer::isDragging() const
{
    return d->dragging;
}

float GraphicsEnhancementLayer::value(Enums::ImageEnhancement kind) const
{
    return settingsValue(d->current, kind);
}

void GraphicsEnhancementLayer::setValue(Enums::ImageEnhancement kind, float value)
{
    setSettingsValue(d->current, kind, value);
    schedulePass();
}

void GraphicsEnhancementLayer::setValue(Enums::ImageEnhancement kind, float value, const QImage &rendered)
{
    setSettingsValue(d->current, kind, value);
    d->passTimer.stop();
    d->pauseTimer.stop();
    d->stale = false;
    d->result = rendered;
    d->preview = QImage();
    update();
    emit settingsChanged(sum(d->current, d->base));
}

qint64 GraphicsEnhancementLayer::sourceKey() const
{
    return d->source.cacheKey();
}

ImageSettings GraphicsEnhancementLayer::settings() const
{
    return d->current;
}

void GraphicsEnhancementLayer::setSettings(const ImageSettings &settings)
{
    d->current = settings;
    schedulePass();
}

ImageSettings GraphicsEnhancementLayer::baseSettings() const
{
    return d->base;
}

void GraphicsEnhancementLayer::setBaseSettings(const ImageSettings &settings)
{
    d->base = settings;
}

void GraphicsEnhancementLayer::schedulePass()
{
    d->stale = true;
    if (!d->passTimer.isActive())
        d->passTimer.start();
    if (d->dragging)
        d->pauseTimer.start();
    emit settingsChanged(sum(d->current, d->base));
}

void GraphicsEnhancementLayer::runPendingPass() const
{
    d->passTimer.stop();
    const QSize size = d->dragging && d->editing && d->engine ? d->viewSize() : QSize();
    if (size.isEmpty() || size == d->source.size()) {
        runFullPass();
        return;
    }
    // The source is already uploaded at full size; only the output is smaller.
    const QImage shown = d->engine->applyImageSettings(d->current, size);
    // A failed pass leaves the picture shown as it was.
    if (shown.isNull())
        return;
    d->preview = shown;
    // The pause counts from when the change is seen.
    d->pauseTimer.start();
    d->q->update();
}

void GraphicsEnhancementLayer::runFullPass() const
{
    d->passTimer.stop();
    d->pauseTimer.stop();
    d->stale = false;
    const QImage corrected = d->pass();
    // A failed pass keeps the result, which the step will write: a drag's
    // smaller pass of newer values must not stay on screen over it.
    if (corrected.isNull()) {
        if (!d->preview.isNull()) {
            d->preview = QImage();
            d->q->update();
        }
        // Outside an editing run there is no pass to fail.
        if (d->editing)
            d->tellFailed();
        return;
    }
    d->failureTold = false;
    d->result = corrected;
    d->preview = QImage();
    d->q->update();
}

QImage GraphicsEnhancementLayer::render()
{
    d->passTimer.stop();
    d->pauseTimer.stop();
    d->stale = false;
    QImage corrected;
    if (d->editing) {
        corrected = d->pass();
    } else if (d->engine) {
        d->engine->prepareFramebuffer(d->source.size());
        if (d->engine->bindImageTexture(d->source, 0))
            corrected = d->engine->applyImageSettings(d->current);
        d->engine->releaseGlResources();
    }
    if (!corrected.isNull()) {
        d->result = corrected;
        d->preview = QImage();
        update();
    }
    return corrected;
}

void GraphicsEnhancementLayer::autoEnhance()
{
    d->settle();
    d->result = autoLevels(d->source);
    d->current = ImageSettings();
    update();
    // The corrected picture is the new starting point: nothing to add.
    emit settingsChanged(d->current);
}

QImage GraphicsEnhancementLayer::image() const
{
    if (d->stale)
        runFullPass();
    return d->result;
}

QImage GraphicsEnhancementLayer::shownImage() const
{
    return d->preview.isNull() ? d->result : d->preview;
}

float GraphicsEnhancementLayer::settingsValue(const ImageSettings &settings, Enums::ImageEnhancement kind)
{
    ImageSettings copy = settings;
    const float *value = field(copy, kind);
    return value ? *value : 0.f;
}

void GraphicsEnhancementLayer::setSettingsValue(ImageSettings &settings, Enums::ImageEnhancement kind, float value)
{
    if (float *target = field(settings, kind))
        *target = value;
}

QRectF GraphicsEnhancementLayer::boundingRect() const
{
    return d->target ? d->target->boundingRect() : QRectF();
}

void GraphicsEnhancementLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!d->target)
        return;
    const QRectF rect = d->target->rect();
    if (!d->preview.isNull()) {
        const QTransform world = painter->worldTransform();
        const qreal ratio = painter->device()->devicePixelRatioF();
        const QRectF shown = world.mapRect(rect);
        const QSizeF needed = shown.size() * ratio;
        const QSizeF spare = QSizeF(d->preview.size()) - needed;
        if (spare.width() >= 0 && spare.height() >= 0 && spare.width() < 1 && spare.height() < 1
            && world.type() <= QTransform::TxScale) {
            // Made at the size the view shows the picture: pixel for pixel.
            painter->save();
            painter->resetTransform();
            painter->drawImage(QRectF(QPointF(std::round(shown.x() * ratio), std::round(shown.y() * ratio)) / ratio,
                                      QSizeF(d->preview.size()) / ratio),
                               d->preview);
            painter->restore();
            return;
        }
        if (spare.width() > -1 && spare.height() > -1) {
            painter->save();
            painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter->drawImage(rect, d->preview);
            painter->restore();
            return;
        }
        // Drawn larger than it was made (an export of the scene) it would lose detail.
        image();
    }
    if (!d->result.isNull())
        d->shown.draw(painter, rect, d->result);
}
