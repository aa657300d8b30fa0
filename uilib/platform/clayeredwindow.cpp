/*
 * Shows an image in a frameless, input-transparent widget whose opacity is set by a constant
 * alpha. The public object stores the requested state, while the private part decides whether the
 * widget is really mapped. Both update and setVisible end in applyVisibility, so they may be
 * called in either order. The image, alpha and title live in the surface widget; the native
 * geometry and requested visibility live beside it.
 */
#include "uilib/platform/clayeredwindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <private/qhighdpiscaling_p.h>

namespace {

// The surface of the layered window: it only paints what it was given.
class LayeredSurface : public QWidget
{
public:
    LayeredSurface()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint
                               | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_NoSystemBackground);
        // The CLayeredWindow destructor deletes the surface, so closing must not.
        setAttribute(Qt::WA_DeleteOnClose, false);
        setFocusPolicy(Qt::NoFocus);
    }

    QImage image;
    int alpha = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Source mode replaces the old pixels with transparent ones; painting transparency with
        // SourceOver would leave them standing.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        if (image.isNull() || alpha <= 0)
            return;
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // An alpha of 51 gives opacity 0.2, applied on top of the image's own alpha.
        painter.setOpacity(alpha / 255.0);
        painter.drawImage(rect(), image);
    }
};

} // namespace

class CLayeredWindow::Private
{
public:
    // Becomes null by itself when the owner window is destroyed; update then scales by the
    // surface's own window.
    QPointer<QWindow> owner;
    LayeredSurface *surface = nullptr;
    QRect geometry;
    bool visible = false;

    void applyVisibility()
    {
        // Compositing is checked just when update or setVisible is called, so a manager that
        // starts or stops in between takes effect at the next call.
        const bool map = visible && isCompositingActive();
        if (map != surface->isVisible())
            surface->setVisible(map);
    }
};

CLayeredWindow::CLayeredWindow(QWindow *owner, const QString &name)
    : d(new Private)
{
    d->owner = owner;
    d->surface = new LayeredSurface;
    d->surface->setObjectName(name);
    d->surface->setWindowTitle(name);
    // Asking for the id creates the native window, without which windowHandle would give null and
    // the transient parent could not be set.
    d->surface->winId();
    if (QWindow *handle = d->surface->windowHandle())
        handle->setTransientParent(owner);
}

CLayeredWindow::~CLayeredWindow()
{
    delete d->surface;
    delete d;
}

void CLayeredWindow::update(const QRect &nativeGeometry, const QImage &image, int constantAlpha)
{
    d->geometry = nativeGeometry;
    d->surface->image = image;
    d->surface->alpha = qBound(0, constantAlpha, 255);

    // The image covers the window's device pixels: it is drawn stretched over rect().
    const QWindow *reference = d->owner ? d->owner.data() : d->surface->windowHandle();
    // At factor 2 a native 200x100 rectangle becomes 100x50 logical, and a 200x100 image drawn
    // over it fills the device pixels one to one.
    const QRect logical = QHighDpi::fromNativePixels(nativeGeometry, reference);
    if (d->surface->geometry() != logical)
        d->surface->setGeometry(logical);
    d->surface->update();
    d->applyVisibility();
}

void CLayeredWindow::setVisible(bool visible)
{
    d->visible = visible;
    d->applyVisibility();
}

bool CLayeredWindow::isVisible() const
{
    return d->visible;
}

bool CLayeredWindow::isMapped() const
{
    return d->surface->isVisible();
}

QRect CLayeredWindow::nativeGeometry() const
{
    return d->geometry;
}

QImage CLayeredWindow::image() const
{
    return d->surface->image;
}

int CLayeredWindow::constantAlpha() const
{
    return d->surface->alpha;
}

QWindow *CLayeredWindow::windowHandle() const
{
    return d->surface->windowHandle();
}

bool CLayeredWindow::isCompositingActive()
{
    // On other platforms this reports false, so the surface stays unmapped there.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!native || !screen)
        return false;
    // Non-null exactly when a compositing manager owns the screen's selection.
    return native->nativeResourceForScreen(QByteArrayLiteral("compositingenabled"), screen) != nullptr;
}
