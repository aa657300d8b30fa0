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
    // The files' own small pictures are read on threads of their own: a few
    // milliseconds each, they would otherwise wait for the decodes that
    // hold every thread while the grid scrolls.
    QThreadPool *readers = nullptr;
    // About 230 thumbnails of 434 x 326: more than the grid keeps at once.
    QCache<QString, Stamped<QImage>> previews{costOf(128 * MiB)};
    QCache<QString, Stamped<QImage>> images{costOf(384 * MiB)};
    QCache<QString, Stamped<ImageAnimation>> animations{costOf(256 * MiB)};
    int idealThreadCount = QThread::idealThreadCount();
    // A thumbnail task with what tells whether the pool has begun it: the
    // pool deletes a task it has run before its result reaches the GUI
    // thread, so only one not begun is sure to be the task of its path.
    // Its request and priority go on to the decode that follows a stand-in.
    struct PendingPreview
    {
        TaskPreview *task = nullptr;
        std::shared_ptr<const std::atomic_bool> started;
        QSize size;
        QSize cover;
        int priority = 0;
    };
    QHash<QString, PendingPreview> pendingPreviews;
    // Paths whose thumbnail is the file's own small picture.
    QSet<QString> ownPictures;
    QHash<QString, TaskImage *> pendingImages;
    QHash<QString, TaskAnimation *> pendingAnimations;
    // Paths whose pending task decodes a file that has changed since; the
    // preview's entry keeps the size to decode again at.
    QHash<QString, QSize> stalePreviews;
    QSet<QString> staleImages;
    QMutex mutex;
    // Promotion n queues thumbnail tasks n above the lowest, the cells in
    // view before those kept around them (at 0). A cell that shows no
    // picture yet goes before every one that shows a stand-in: a decode of
    // a file without a picture of its own comes before every finer decode,
    // so that the cells about to scroll into view have one when they do.
    int nextPromotion = 1;
    // Of every pending decode: a result is cached and announced only while
    // the file is unchanged since; else the new file is decoded.
    QHash<QString, Asked> askedPreviews;
    QHash<QString, Asked> askedImages;
    QHash<QString, Asked> askedAnimations;

    template<typename Table>
    static void ask(QHash<QString, Asked> &asked, const Table &pending, const QString &path,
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

    static constexpr int noPictureYet = 1 << 29;
    // QThreadPool queues a task it hands to a waiting thread at priority 0:
    // all the manager queues lies below, so that such a task still runs
    // next, as it was meant to, rather than after every task queued since.
    static constexpr int lowest = std::numeric_limits<int>::min() / 2;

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
        pool->start(task, lowest);
    }

    QThreadPool *poolOf(const TaskPreview *task) const
    {
        return task->stage() == TaskPreview::OwnPictureFirst ? readers : pool;
    }

    int priorityOf(const QString &path, TaskPreview::Stage stage, int promotion) const
    {
        const bool showsStandIn = stage == TaskPreview::DecodeOnly && ownPictures.contains(path);
        return lowest + promotion + (showsStandIn ? 0 : noPictureYet);
    }

    void startPreview(const QString &path, const QSize &size, const QSize &cover, TaskPreview::Stage stage,
                      int priority, ImageManager *manager)
    {
        if (pendingPreviews.contains(path))
            return;
        auto *task = new TaskPreview(path, size, cover, stage);
        pendingPreviews.insert(path, {task, task->started(), size, cover, priority});
        QObject::connect(task, &TaskPreview::finish, manager, &ImageManager::onPreviewFinished,
                         Qt::QueuedConnection);
        poolOf(task)->start(task, priority);
    }

    // The path's thumbnail task taken out of the queue; null when none
    // waits there. A task the pool has begun is never looked for: the pool
    // may have deleted it, and a task made since may have its address.
    TaskPreview *takeQueuedPreview(const QString &path)
    {
        const auto found = pendingPreviews.constFind(path);
        if (found == pendingPreviews.cend() || *found->started || !poolOf(found->task)->tryTake(found->task))
            return nullptr;
        return found->task;
    }

    template<typename Table>
    void removePending(Table &pending, const QString &path)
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
    d->pool->setObjectName(QStringLiteral("decodes"));
    d->pool->setMaxThreadCount(d->idealThreadCount);
    d->readers = new QThreadPool(this);
    d->readers->setObjectName(QStringLiteral("own pictures"));
    d->readers->setMaxThreadCount(qBound(2, d->idealThreadCount / 4, 4));
}

ImageManager::~ImageManager()
{
    // Queued tasks are dropped unrun; running ones are waited for. Their
    // results were sent queued and go with this object's posted events.
    d->readers->clear();
    d->pool->clear();
    delete d->readers;
    delete d->pool;
}

void ImageManager::requestPreview(const QString &path, const QSize &size, const QSize &cover)
{
    d->ask(d->askedPreviews, d->pendingPreviews, path, size);
    const TaskPreview::Stage stage = TaskPreview::OwnPictureFirst;
    d->startPreview(path, size, cover.isValid() ? cover : size, stage, d->priorityOf(path, stage, 0), this);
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
    const int promotion = d->nextPromotion++;
    for (const QString &path : paths) {
        TaskPreview *task = d->takeQueuedPreview(path);
        if (!task)
            continue;
        const int priority = d->priorityOf(path, task->stage(), promotion);
        d->pendingPreviews[path].priority = priority;
        d->poolOf(task)->start(task, priority);
    }
}

void ImageManager::cancelPreviews(const QStringList &paths)
{
    for (const QString &path : paths) {
        // A task taken is disconnected first, as it hands its (empty) result
        // over when deleted.
        TaskPreview *task = d->takeQueuedPreview(path);
        if (!task)
            continue;
        QObject::disconnect(task, nullptr, this, nullptr);
        delete task;
        d->removePending(d->pendingPreviews, path);
        // A thumbnail is asked for when the cache has none or one of the
        // file before it changed: that one must not show in its place.
        d->stalePreviews.remove(path);
        d->previews.remove(path);
        d->ownPictures.remove(path);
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

bool ImageManager::isOwnPicture(const QString &path) const
{
    return d->ownPictures.contains(path);
}

void ImageManager::onPreviewFinished(const QImage &image, const QString &path, TaskPreview::Result result)
{
    const Private::PendingPreview request = d->pendingPreviews.value(path);
    d->removePending(d->pendingPreviews, path);
    if (d->stalePreviews.contains(path)) {
        requestPreview(path, d->stalePreviews.take(path));
        return;
    }
    Asked asked;
    if (!d->unchanged(d->askedPreviews, path, &asked)) {
        requestPreview(path, request.size, request.cover);
        return;
    }
    // A file without a picture of its own is decoded as soon as it would
    // have been read: before the decodes that follow stand-ins.
    if (result == TaskPreview::NoOwnPicture) {
        d->askedPreviews.insert(path, asked);
        d->startPreview(path, request.size, request.cover, TaskPreview::DecodeOnly, request.priority, this);
        return;
    }
    if (result == TaskPreview::Decoded)
        d->ownPictures.remove(path);
    else
        d->ownPictures.insert(path);
    d->previews.insert(path, new Stamped<QImage>{image, asked.identity}, costOf(image.sizeInBytes()));
    if (result == TaskPreview::StandIn) {
        d->askedPreviews.insert(path, asked);
        d->startPreview(path, request.size, request.cover, TaskPreview::DecodeOnly,
                        request.priority - Private::noPictureYet, this);
    }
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
