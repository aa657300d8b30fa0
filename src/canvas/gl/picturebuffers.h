#pragma once

#include <QImage>

#include <memory>

// Pixel buffers of one picture size, handed out as ARGB32 pictures. When the
// last copy of such a picture goes, its buffer comes back as a spare for the
// next picture instead of being freed: a fresh buffer of a large picture costs
// far more in first-touch page faults than filling it does. The pictures own
// nothing of the pool and stay valid after it is dropped.
class PictureBuffers
{
public:
    PictureBuffers(const QSize &size, int maxSpares);
    ~PictureBuffers();
    PictureBuffers(const PictureBuffers &) = delete;
    PictureBuffers &operator=(const PictureBuffers &) = delete;

    QSize size() const;
    // A picture over a spare buffer, or over a new one when none is left; its
    // contents are undefined. Null when the memory cannot be had.
    QImage picture();

private:
    struct Shared;
    struct Lease;
    static void giveBack(void *lease);

    std::shared_ptr<Shared> d;
};
