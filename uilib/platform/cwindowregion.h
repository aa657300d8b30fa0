#pragma once

#include <QRegion>
#include <QWidget>

// Stand-in for the system's region handle: rectangles in device pixels.
struct NativeRegion
{
    QRegion rects;
};
using HRGN = NativeRegion *;

// Native regions of top-level windows. On X11 they are the shapes of the
// SHAPE extension: the input shape decides where the window takes the mouse
// (changing it repaints nothing), the visible (bounding) shape where it is
// drawn. Other platforms have no native regions: every call fails.
class CWindowRegion
{
public:
    enum Kind { Input, Visible };

    static bool isSupported();

    static HRGN create(const QRegion &deviceRects);
    static void destroy(HRGN region);

    // A new copy of the window's region, null when the window has none set
    // (or the region cannot be read).
    static HRGN get(WId window, Kind kind);
    // Applies region (null removes the window's region). On success the
    // region is consumed; on failure the caller keeps it.
    static bool set(WId window, Kind kind, HRGN region);

private:
    CWindowRegion() = delete;
};
