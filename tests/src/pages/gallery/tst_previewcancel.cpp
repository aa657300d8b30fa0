// The loader's cancel of queued thumbnails against tasks that ran: the pool
// deletes a task it has run before its result reaches the GUI thread, and the
// allocator may give that address to the next task. This executable's
// allocator can be told to do so at once.
#include "pages/gallery/loader/imagemanager.h"
#include "pages/gallery/loader/taskpreview.h"

#include "applicationtestmain.h"
#include "loaderpools.h"
#include "testpictures.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Blocks of a task's size freed while catching, kept instead of freed; the
// next block of that size asked for while reusing is the last one caught.
std::atomic_bool catching{false};
std::atomic_bool reusing{false};
std::mutex caughtLock;
std::vector<void *> *caught = nullptr;

void *allocate(std::size_t size)
{
    if (size == sizeof(TaskPreview) && reusing.exchange(false)) {
        std::lock_guard<std::mutex> lock(caughtLock);
        if (caught && !caught->empty()) {
            void *block = caught->back();
            caught->pop_back();
            return block;
        }
    }
    if (void *block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void release(void *block, std::size_t size)
{
    if (block && size == sizeof(TaskPreview) && catching) {
        std::lock_guard<std::mutex> lock(caughtLock);
        if (!caught)
            caught = new std::vector<void *>;
        caught->push_back(block);
        return;
    }
    std::free(block);
}

void freeCaught()
{
    std::lock_guard<std::mutex> lock(caughtLock);
    if (!caught)
        return;
    for (void *block : *caught)
        std::free(block);
    delete caught;
    caught = nullptr;
}

} // namespace

void *operator new(std::size_t size)
{
    return allocate(size);
}

void *operator new[](std::size_t size)
{
    return allocate(size);
}

void operator delete(void *block) noexcept
{
    std::free(block);
}

void operator delete[](void *block) noexcept
{
    std::free(block);
}

void operator delete(void *block, std::size_t size) noexcept
{
    release(block, size);
}

void operator delete[](void *block, std::size_t) noexcept
{
    std::free(block);
}

class TestPreviewCancel : public QObject
{
    Q_OBJECT

private slots:
    void cancelReachesOnlyItsOwnTask();
};

void TestPreviewCancel::cancelReachesOnlyItsOwnTask()
{
    QTemporaryDir dir(QDir::homePath() + QStringLiteral("/pictures-XXXXXX"));
    QVERIFY(dir.isValid());
    const QString done = dir.filePath(QStringLiteral("done.png"));
    const QString next = dir.filePath(QStringLiteral("next.png"));
    QVERIFY(TestPictures::write(done, QSize(40, 30)));
    QVERIFY(TestPictures::write(next, QSize(40, 30)));

    ImageManager manager;
    QStringList arrived;
    connect(&manager, &ImageManager::previewLoaded, this,
            [&arrived](const QImage &image, const QString &path) {
                if (!image.isNull())
                    arrived << QFileInfo(path).fileName();
            });

    // The first task runs and is deleted; its result waits for the GUI thread.
    catching = true;
    manager.requestPreview(done, QSize(20, 20));
    for (QThreadPool *pool : LoaderPools::of(manager))
        pool->waitForDone();
    catching = false;

    // The next one waits in the queue, at the address the first one had.
    QSemaphore hold;
    LoaderPools::hold(manager, hold);
    reusing = true;
    manager.requestPreview(next, QSize(20, 20));
    reusing = false;

    // The cell of the first path scrolled away: its task is no longer queued.
    manager.cancelPreviews({done});
    LoaderPools::release(manager, hold);
    QVERIFY(LoaderPools::drain(manager));
    freeCaught();
    QCOMPARE(arrived, (QStringList{"done.png", "next.png"}));
}

EDITOR_APPLICATION_TEST_MAIN(TestPreviewCancel)
#include "tst_previewcancel.moc"
