/*
 * Each picture carries a lease that holds its memory and a share of the pool's state: picture()
 * makes the lease and giveBack() ends it when QImage lets go. The state and its mutex therefore
 * outlive the PictureBuffers object for as long as pictures remain. The destructor closes the
 * pool, after which returning memory is freed instead of kept.
 */
#include "canvas/gl/picturebuffers.h"

#include "tools/hugepages.h"

#include <cstdlib>
#include <mutex>
#include <vector>

// Pictures can be dropped on any thread, hence the lock.
struct PictureBuffers::Shared
{
    QSize size;
    size_t bytes = 0;
    int maxSpares = 0;
    bool open = true;
    std::mutex mutex;
    std::vector<void *> spares;
};

struct PictureBuffers::Lease
{
    std::shared_ptr<Shared> pool;
    void *memory;
};

// Called by QImage when the last copy of a handed-out picture goes.
void PictureBuffers::giveBack(void *info)
{
    auto *lease = static_cast<Lease *>(info);
    {
        std::lock_guard<std::mutex> lock(lease->pool->mutex);
        if (lease->pool->open && int(lease->pool->spares.size()) < lease->pool->maxSpares) {
            lease->pool->spares.push_back(lease->memory);
            lease->memory = nullptr;
        }
    }
    // Null when the pool kept the buffer, and free() ignores null. This and the delete stay
    // outside the lock, because the lease may hold the last share of the pool, mutex included.
    std::free(lease->memory);
    delete lease;
}

PictureBuffers::PictureBuffers(const QSize &size, int maxSpares)
    : d(std::make_shared<Shared>())
{
    d->size = size;
    // Widened before multiplying, so large sizes don't overflow int; 100 x 50 gives 20000 bytes.
    d->bytes = size.isEmpty() ? 0 : size_t(size.width()) * size_t(size.height()) * 4;
    d->maxSpares = maxSpares;
}

PictureBuffers::~PictureBuffers()
{
    std::vector<void *> spares;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->open = false;
        spares.swap(d->spares);
    }
    for (void *memory : spares)
        std::free(memory);
}

QSize PictureBuffers::size() const
{
    return d->size;
}

QImage PictureBuffers::picture()
{
    if (!d->bytes)
        return QImage();
    void *memory = nullptr;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (!d->spares.empty()) {
            memory = d->spares.back();
            d->spares.pop_back();
        }
    }
    if (!memory) {
        memory = std::malloc(d->bytes);
        if (!memory)
            return QImage();
        adviseHugePages(memory, d->bytes);
    }
    auto *lease = new Lease { d, memory };
    QImage image(static_cast<uchar *>(memory), d->size.width(), d->size.height(),
                 d->size.width() * 4, QImage::Format_ARGB32, giveBack, lease);
    // A null image never took over the lease, so nothing else would return the buffer.
    if (image.isNull())
        giveBack(lease);
    return image;
}
