#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class CBorder;
class CLayeredWindow;
class QWidget;

// The drop shadow of a frameless window: a layered, click-through window
// owned by the target, a little larger than it, showing the target's blurred
// silhouette in the shadow colour with the target's own area cut out. It
// follows the target's position, size, pixel ratio, visibility and opacity.
class CShadowPanel : public QObject
{
public:
    CShadowPanel(QObject *parent, QWidget *target, CBorder *border);
    ~CShadowPanel() override;

    // Follows the target's current native window; a new handle re-creates
    // the shadow window.
    void updateNativeWindow();
    // snapOffset: the target's distance, in device pixels, to the nearest
    // position that is whole in logical pixels.
    void sync(QPoint snapOffset);

    // The shadow bitmap for a shadow window of this size (device pixels).
    static QImage renderShadowImage(const QSize &size, CBorder *border, double dpr);

    // The shadow window, null while there is none.
    CLayeredWindow *shadowWindow() const;
    // The target's native rectangle grown by the shadow's extent.
    QRect shadowRect() const;

private:
    void setOpacity(double opacity);
    void applyAlpha();
    void updateLayered(bool visible, const QRect &rect, CBorder *border, double dpr);
    void render(CBorder *border);

    class Private;
    Private *d;
};
