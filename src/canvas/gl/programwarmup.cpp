#include "canvas/gl/programwarmup.h"

#include "canvas/gl/openglcontext.h"
#include "document/imagesettings.h"

#include <QImage>
#include <QThread>

#include <atomic>

namespace {

// The software renderer builds a program's code for each kind of texture:
// opaque pictures are sampled with alpha one, the others with their own.
QImage sample(QImage::Format format)
{
    QImage picture(96, 80, format);
    picture.fill(QColor(90, 140, 200, 160));
    return picture;
}

// Each pass as the engine's callers draw it, until stop is set.
void drawEachPass(OpenGLContext *engine, const std::atomic<bool> &stop)
{
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
        const QImage picture = sample(format);
        if (stop)
            return;
        // The brush's tiles: a part of a block.
        engine->blurImage(picture, 50, QRect(0, 0, 64, 64), QRect(0, 0, 32, 32));
        if (stop)
            return;
        engine->prepareFramebuffer(picture.size());
        if (engine->bindImageTexture(picture, 0))
            engine->applyImageSettings(ImageSettings());
        engine->releaseGlResources();
    }
}

} // namespace

class ProgramWarmUp::Private
{
public:
    OpenGLContext *engine = nullptr;
    QThread *thread = nullptr;
    std::atomic<bool> stop { false };
    bool finished = false;

    void dropEngine()
    {
        // Released on its thread and moved back here; deleting it gives this
        // thread back the context current before.
        delete engine;
        engine = nullptr;
    }
};

ProgramWarmUp::ProgramWarmUp(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
}

ProgramWarmUp::~ProgramWarmUp()
{
    if (d->thread) {
        d->stop = true;
        d->thread->wait();
        delete d->thread;
    }
    d->dropEngine();
}

void ProgramWarmUp::start()
{
    if (d->thread || d->finished)
        return;
    d->engine = new OpenGLContext(OpenGLContext::ForAnotherThread);
    if (d->engine->hasError) {
        d->dropEngine();
        d->finished = true;
        emit finished();
        return;
    }
    OpenGLContext *engine = d->engine;
    std::atomic<bool> *stop = &d->stop;
    QThread *home = thread();
    d->thread = QThread::create([engine, stop, home] {
        if (engine->makeReady()) {
            drawEachPass(engine, *stop);
            engine->releaseGlResources();
        }
        engine->doneCurrent();
        engine->moveToThread(home);
    });
    connect(d->thread, &QThread::finished, this, [this] {
        d->thread->wait();
        delete d->thread;
        d->thread = nullptr;
        d->dropEngine();
        d->finished = true;
        emit finished();
    });
    d->engine->moveToThread(d->thread);
    d->thread->start();
}

bool ProgramWarmUp::isFinished() const
{
    return d->finished;
}
