/*
 * Helpers that ask the X server over Qt's own connection for the shape of a window, so a test sees
 * what the server holds rather than what Qt remembers. Both use internalWinId(), which creates
 * nothing, so the widget needs its native window beforehand.
 */
#pragma once

#include <QGuiApplication>
#include <QRegion>
#include <QVector>
#include <QWidget>
#include <qpa/qplatformnativeinterface.h>

#include <cstdlib>
#include <xcb/shape.h>

// Reads a window's shape straight from the X server.
inline QVector<QRect> xcbShape(const QWidget *window, xcb_shape_kind_t kind)
{
    auto *c = static_cast<xcb_connection_t *>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("connection"));
    QVector<QRect> rects;
    xcb_shape_get_rectangles_reply_t *reply = xcb_shape_get_rectangles_reply(
        c, xcb_shape_get_rectangles(c, xcb_window_t(window->internalWinId()), kind), nullptr);
    // A failed request gives the same empty list as a shape without rectangles.
    if (!reply)
        return rects;
    const xcb_rectangle_t *r = xcb_shape_get_rectangles_rectangles(reply);
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply); ++i)
        rects.append(QRect(r[i].x, r[i].y, r[i].width, r[i].height));
    // xcb replies are allocated with malloc and belong to the caller.
    std::free(reply);
    return rects;
}

inline bool xcbBoundingShaped(const QWidget *window)
{
    auto *c = static_cast<xcb_connection_t *>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("connection"));
    xcb_shape_query_extents_reply_t *e = xcb_shape_query_extents_reply(
        c, xcb_shape_query_extents(c, xcb_window_t(window->internalWinId())), nullptr);
    // Read before the reply is freed; no reply counts as not shaped.
    const bool shaped = e && e->bounding_shaped;
    std::free(e);
    return shaped;
}
