#include "pages/gallery/loader/imagemanager.h"

#include "pages/gallery/fileidentity.h"
#include "pages/gallery/loader/taskanimation.h"
#include "pages/gallery/loader/taskimage.h"
#include "pages/gallery/loader/taskpreview.h"

#include <QCache>
#include <QHash>
#include <QSet>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QThreadPool>

#include <limits>

namespace {

// QCache counts in int: pixel data is counted in KiB.
int costOf(qint64 bytes)
{
    const qint64 kib = (bytes + 1023) / 1024;
    return int(qMin<qint64>(kib, std::numeric_limits<int>::max()));
}

int costOf(const ImageAnimation &animation)
{
    qint64 bytes = 0;
    for (const QImage &frame : animation.frames)
        bytes += frame.sizeInBytes();
    return costOf(bytes);
}

constexpr qint64 MiB = 1024 * 1024;

// A result with the identity of the file it was decoded from.
template<typename T>
struct Stamped
{
    T value;
    FileIdentity identity;
};

// What a decode was asked for: the file's identity then, and the size of a
// thumbnail.
struct Asked
{
    FileIdentity identity;
    QSize size;
};

// The cached value while the file is still the one it was decoded from.
template<typename T>
const T *validEntry(const QCache<QString, Stamped<T>> &cache, const QString &path, FileIdentity *identity)
{
    const Stamped<T> *entry = cache.object(path);
    if (!entry || entry->identity != FileIdentity::of(path))
        return nullptr;
    if (identity)
        *identity = entry->identity;
    return &entry->value;
}

} // namespace

class ImageManager::Private
{
public:
    QThreadPool *pool = nullptr;
    // About 230 thumbnails of 434 x 326: more than the grid keeps at once.
    QCache<QString, Stamped<QImage>> previews{costOf(128 * MiB)};
    QCache<QString, Stamped<QImage>> images{costOf(384 * MiB)};
    QCache<QString, Stamped<ImageAnimation>> animations{costOf(256 * MiB)};
    int idealThreadCount = QThread::idealThreadCount();
    QHash<QString, TaskPreview *> pendingPreviews;
    QHash<QString, TaskImage *> pendingImages;
    QHash<QString, TaskAnimation *> pendingAnimations;
    // Paths whose pending task decodes a file that has changed since; the
    // preview's entry keeps the size to decode again at.
    QHash<QString, QSize> stalePreviews;
    QSet<QString> staleImages;
    QMutex mutex;
    // Priority of the next promotion; queued tasks start at 0.
    int nextPromotion = 1;
    // Of every pending decode: a result is cached and announced only while
    // the file is unchanged since; else the new file is decoded.
    QHash<QString, Asked> askedPreviews;
    QHash<QString, Asked> askedImages;
    QHash<QString, Asked> askedAnimations;

    template<typename Task>
    static void ask(QHash<QString, Asked> &asked, const QHash<QString, Task *> &pending, const QString &path,
                    const QSize &size = QSize())
    {
        if (!pending.contains(path))
            asked.insert(path, {FileIdentity::of(path), size});
    }

    // Takes what the decode was asked for; true while the file is still as
    // it was then.
    static bool unchanged(QHash<QString, Asked> &asked, const QString &path, Asked *was)
    {
        *was = asked.take(path);
        return was->identity == FileIdentity::of(path);
    }

    // Drops the task when one of its kind is pending for the path. Results
    // are emitted on a worker thread and handled queued on the GUI thread.
    template<typename Task, typename Make, typename Handler>
    void start(QHash<QString, Task *> &pending, const QString &path, Make make, ImageManager *manager,
               Handler handler)
    {
        if (pending.contains(path))
            return;
        Task *task = make();
        pending.insert(path, task);
        QObject::connect(task, &Task::finish, manager, handler, Qt::QueuedConnection);
        pool->start(task, 0);
    }

    template<typename Task>
    void removePending(QHash<QString, Task *> &pending, const QString &path)
    {
        QMutexLocker lock(&mutex);
        if (!pending.isEmpty())
            pending.remove(path);
    }
};

ImageManager::ImageManager(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    qRegisterMetaType<ImageAnimation>("ImageAnimation");
    d->pool = new QThreadPool(this);
    d->pool->setMaxThreadCount(d->idealThreadCount);
}

ImageManager::~ImageManager()
{
    // Queued tasks are dropped unrun; running ones are waited for. Their
    // results were sent queued and go with this object's posted events.
    d->pool->clear();
    delete d->pool;
}

void ImageManager::requestPreview(const QString &path, const QSize &size)
{
    d->ask(d->askedPreviews, d->pendingPreviews, path, size);
    d->start(d->pendingPreviews, path, [&] { return new TaskPreview(path, size); }, this,
             &ImageManager::onPreviewFinished);
}

void ImageManager::requestImage(const QString &path)
{
    d->ask(d->askedImages, d->pendingImages, path);
    d->start(d->pendingImages, path, [&] { return new TaskImage(path); }, this, &ImageManager::onImageFinished);
}

void ImageManager::reload(const QString &path, const QSize &previewSize)
{
    if (d->pendingImages.contains(path))
        d->staleImages.insert(path);
    else
        requestImage(path);
    if (d->pendingPreviews.contains(path))
        d->stalePreviews.insert(path, previewSize);
    else
        requestPreview(path, previewSize);
}

void ImageManager::requestAnimation(const QString &path)
{
    d->ask(d->askedAnimations, d->pendingAnimations, path);
    d->start(d->pendingAnimations, path, [&] { return new TaskAnimation(path); }, this,
             &ImageManager::onAnimationFinished);
}

void ImageManager::promotePreviews(const QStringList &paths)
{
    const int priority = d->nextPromotion++;
    for (const QString &path : paths) {
        TaskPreview *task = d->pendingPreviews.value(path);
        // tryTake only succeeds for a task still waiting in the queue, so a
        // task that already ran (and was deleted) is never touched.
        if (task && d->pool->tryTake(task))
            d->pool->start(task, priority);
    }
}

void ImageManager::cancelPreviews(const QStringList &paths)
{
    for (const QString &path : paths) {
        TaskPreview *task = d->pendingPreviews.value(path);
        // As in promotePreviews, only a task still queued is taken; it is
        // disconnected first, as it hands its (empty) result over when deleted.
        if (!task || !d->pool->tryTake(task))
            continue;
        QObject::disconnect(task, nullptr, this, nullptr);
        delete task;
        d->removePending(d->pendingPreviews, path);
        // A thumbnail is asked for when the cache has none or one of the
        // file before it changed: that one must not show in its place.
        d->stalePreviews.remove(path);
        d->previews.remove(path);
    }
}

QImage ImageManager::cachedPreview(const QString &path, FileIdentity *identity) const
{
    const QImage *image = validEntry(d->previews, path, identity);
    return image ? *image : QImage();
}

QImage ImageManager::cachedImage(const QString &path, FileIdentity *identity) const
{
    const QImage *image = validEntry(d->images, path, identity);
    return image ? *image : QImage();
}

ImageAnimation ImageManager::cachedAnimation(const QString &path, FileIdentity *identity) const
{
    const ImageAnimation *animation = validEntry(d->animations, path, identity);
    return animation ? *animation : ImageAnimation();
}

void ImageManager::setCacheLimits(qint64 previewBytes, qint64 imageBytes, qint64 animationBytes)
{
    d->previews.setMaxCost(costOf(previewBytes));
    d->images.setMaxCost(costOf(imageBytes));
    d->animations.setMaxCost(costOf(animationBytes));
}

void ImageManager::onPreviewFinished(const QImage &image, const QString &path)
{
    d->removePending(d->pendingPreviews, path);
    if (d->stalePreviews.contains(path)) {
        requestPreview(path, d->stalePreviews.take(path));
        return;
    }
    Asked asked;
    if (!d->unchanged(d->askedPreviews, path, &asked)) {
        requestPreview(path, asked.size);
        return;
    }
    d->previews.insert(path, new Stamped<QImage>{image, asked.identity}, costOf(image.sizeInBytes()));
    emit previewLoaded(image, path);
}

void ImageManager::onImageFinished(const QImage &image, const QString &path)
{
    d->removePending(d->pendingImages, path);
    if (d->staleImages.remove(path)) {
        requestImage(path);
        return;
    }
    Asked asked;
    if (!d->unchanged(d->askedImages, path, &asked)) {
        requestImage(path);
        return;
    }
    d->images.insert(path, new Stamped<QImage>{image, asked.identity}, costOf(image.sizeInBytes()));
    emit imageLoaded(image, path);
}

void ImageManager::onAnimationFinished(const ImageAnimation &animation, const QString &path)
{
    d->removePending(d->pendingAnimations, path);
    Asked asked;
    if (!d->unchanged(d->askedAnimations, path, &asked)) {
        requestAnimation(path);
        return;
    }
    d->animations.insert(path, new Stamped<ImageAnimation>{animation, asked.identity}, costOf(animation));
    emit animationLoaded(animation, path);
}
