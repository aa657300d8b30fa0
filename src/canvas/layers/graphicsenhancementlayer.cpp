#include "canvas/layers/graphicsenhancementlayer.h"

#include "app/application.h"
#include "canvas/gl/openglcontext.h"
#include "document/graphicsobject.h"
#include "tools/opencv_tools.h"
#include "tools/util.h"

#include <QPointer>
#include <QTimer>

namespace {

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

    GraphicsEnhancementLayer *q;
    QImage result;
    QImage source;
    QPointer<GraphicsItem> target;
    QPointer<OpenGLContext> engine;
    ImageSettings current;
    ImageSettings base;
    bool editing = false;
    // A change waits for the end of the event-loop turn.
    QTimer passTimer;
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
    d->editing = false;
    if (!d->engine)
        return false;
    d->engine->prepareFramebuffer(d->source.size());
    d->editing = d->engine->bindImageTexture(d->source, 0);
    return d->editing;
}

void GraphicsEnhancementLayer::endEditing()
{
    d->passTimer.stop();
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
    d->passTimer.stop();
    d->source = d->targetImage();
    d->result = d->source;
    d->current = ImageSettings();
    update();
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
    if (!d->passTimer.isActive())
        d->passTimer.start();
    emit settingsChanged(sum(d->current, d->base));
}

void GraphicsEnhancementLayer::runPendingPass() const
{
    d->passTimer.stop();
    const QImage corrected = d->pass();
    // A failed pass leaves the picture shown as it was.
    if (corrected.isNull())
        return;
    d->result = corrected;
    d->q->update();
}

QImage GraphicsEnhancementLayer::render()
{
    d->passTimer.stop();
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
        update();
    }
    return corrected;
}

void GraphicsEnhancementLayer::autoEnhance()
{
    d->passTimer.stop();
    d->result = autoLevels(d->source);
    d->current = ImageSettings();
    update();
    // The corrected picture is the new starting point: nothing to add.
    emit settingsChanged(d->current);
}

QImage GraphicsEnhancementLayer::image() const
{
    if (d->passTimer.isActive())
        runPendingPass();
    return d->result;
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
    if (d->target && !d->result.isNull())
        Util::drawImage(painter, d->target->rect(), d->result);
}
