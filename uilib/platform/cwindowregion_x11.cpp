/*
 * Reads and sets window shapes with synchronous requests over Qt's own xcb connection. Each call
 * fetches that connection anew and gives up when the platform is not xcb or the server lacks the
 * SHAPE extension. A region belongs to whoever got it from create or get, until destroy or a
 * successful set deletes it.
 */
#include "uilib/platform/cwindowregion.h"

#include <QGuiApplication>
#include <QVector>
#include <qpa/qplatformnativeinterface.h>

#include <cstdlib>
#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace {

xcb_connection_t *connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    return native ? static_cast<xcb_connection_t *>(native->nativeResourceForIntegration("connection"))
                  : nullptr;
}

xcb_connection_t *shapeConnection()
{
    xcb_connection_t *c = connection();
    if (!c)
        return nullptr;
    // This reply belongs to xcb's cache and must not be freed, unlike the other replies here.
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_shape_id);
    return ext && ext->present ? c : nullptr;
}

xcb_shape_kind_t shapeKind(CWindowRegion::Kind kind)
{
    return kind == CWindowRegion::Input ? XCB_SHAPE_SK_INPUT : XCB_SHAPE_SK_BOUNDING;
}

// The server reports an unshaped window as one rectangle over the window and
// its border; that is "no region".
bool isDefaultShape(xcb_connection_t *c, xcb_window_t window, const QRegion &rects)
{
    if (rects.rectCount() != 1)
        return false;
    xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!g)
        return false;
    const int b = g->border_width;
    // Shape coordinates start inside the border: an 800 x 600 window with a border of 1 gives (-1,
    // -1, 802 x 602).
    const QRect full(-b, -b, g->width + 2 * b, g->height + 2 * b);
    std::free(g);
    return *rects.begin() == full;
}

} // namespace

bool CWindowRegion::isSupported()
{
    return shapeConnection() != nullptr;
}

HRGN CWindowRegion::create(const QRegion &deviceRects)
{
    return new NativeRegion{deviceRects};
}

void CWindowRegion::destroy(HRGN region)
{
    delete region;
}

HRGN CWindowRegion::get(WId window, Kind kind)
{
    xcb_connection_t *c = shapeConnection();
    if (!c || !window)
        return nullptr;
    const auto w = xcb_window_t(window);
    if (kind == Visible) {
        // The extents reply has a flag for a set bounding shape but none for the input shape,
        // which is why the input kind is compared with the default rectangle further down.
        xcb_shape_query_extents_reply_t *e =
            xcb_shape_query_extents_reply(c, xcb_shape_query_extents(c, w), nullptr);
        const bool shaped = e && e->bounding_shaped;
        std::free(e);
        if (!shaped)
            return nullptr;
    }
    xcb_shape_get_rectangles_reply_t *reply =
        xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, w, shapeKind(kind)), nullptr);
    if (!reply)
        return nullptr;
    // No rectangles in the reply give an empty region, not null: the window has a shape that
    // covers nothing.
    QRegion rects;
    const xcb_rectangle_t *r = xcb_shape_get_rectangles_rectangles(reply);
    const int n = xcb_shape_get_rectangles_rectangles_length(reply);
    for (int i = 0; i < n; ++i)
        rects += QRect(r[i].x, r[i].y, r[i].width, r[i].height);
    std::free(reply);
    // An input region set to exactly the whole window also ends up here and reads as none.
    if (kind == Input && isDefaultShape(c, w, rects))
        return nullptr;
    return create(rects);
}

bool CWindowRegion::set(WId window, Kind kind, HRGN region)
{
    xcb_connection_t *c = shapeConnection();
    if (!c || !window)
        return false;
    const auto w = xcb_window_t(window);
    xcb_void_cookie_t cookie;
    if (!region) {
        // A mask of none takes the shape away, so the window is whole again.
        cookie = xcb_shape_mask_checked(c, XCB_SHAPE_SO_SET, shapeKind(kind), w, 0, 0, XCB_NONE);
    } else {
        // An empty region sends zero rectangles and so shapes the window to nothing, the opposite
        // of passing null.
        QVector<xcb_rectangle_t> rects;
        rects.reserve(region->rects.rectCount());
        for (const QRect &r : region->rects)
            rects.append({qint16(r.x()), qint16(r.y()), quint16(r.width()), quint16(r.height())});
        cookie = xcb_shape_rectangles_checked(c, XCB_SHAPE_SO_SET, shapeKind(kind),
                                              XCB_CLIP_ORDERING_UNSORTED, w, 0, 0,
                                              quint32(rects.size()), rects.constData());
    }
    // Waits for the server's answer, so that the region is deleted only once the shape is really
    // set.
    if (xcb_generic_error_t *error = xcb_request_check(c, cookie)) {
        std::free(error);
        return false;
    }
    destroy(region);
    return true;
}
