#pragma once

#include <QImage>
#include <QRect>
#include <QString>

class QWindow;

// A layered window: click-through, never activated, kept above its owner,
// showing a premultiplied image scaled by a constant alpha. Geometry is in
// native (device) pixels, as the window system reports it.
//
// On X11 per-pixel alpha needs a compositing manager: without one the window
// stays unmapped, while its state (geometry, image, alpha, the requested
// visibility) is kept all the same.
class CLayeredWindow
{
public:
    CLayeredWindow(QWindow *owner, const QString &name);
    ~CLayeredWindow();

    // Moves, sizes and repaints the window in one step.
    void update(const QRect &nativeGeometry, const QImage &image, int constantAlpha);
    // Shows without activating, or hides.
    void setVisible(bool visible);
    // The requested visibility, mapped or not.
    bool isVisible() const;
    // Mapped on the screen (requested and a compositing manager runs).
    bool isMapped() const;

    QRect nativeGeometry() const;
    QImage image() const;
    int constantAlpha() const;
    QWindow *windowHandle() const;

    static bool isCompositingActive();

private:
    CLayeredWindow(const CLayeredWindow &) = delete;
    CLayeredWindow &operator=(const CLayeredWindow &) = delete;

    class Private;
    Private *d;
};
