/*
 * Keeps a separate layered window in step with a target window and fills it with a blurred, tinted
 * silhouette. sync collects geometry and visibility, updateLayered compares them with the values
 * in LayeredState and either renders a new bitmap or pushes the kept one, and applyAlpha hands
 * bitmap, rectangle and alpha to the layered window. Changes of opacity or fade progress touch the
 * alpha alone, so they cost no new blur. sync does nothing until updateNativeWindow has recorded a
 * native handle.
 */
#include "uilib/windows/cshadowpanel.h"

#include "uilib/animation/canimationprogress.h"
#include "uilib/paint/blurimage_p.h"
#include "uilib/paint/paintprimitives.h"
#include "uilib/platform/clayeredwindow.h"
#include "uilib/platform/cnativewindow.h"
#include "uilib/windows/cborder.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

const char *const shadowWindowName = "KeshCustomShadowWindow";

// What was last given to the layered window.
struct LayeredState
{
    bool visible = false;
    double dpr = 1.0;
    // The same value updateLayered uses for a missing border, so having no border does not count
    // as an anchor change.
    CBorder::Anchor anchor {Qt::Edge(0), Qt::Alignment()};
    QImage bitmap; // null: no bitmap to show
    double progress = 0.0;
    double opacity = 1.0;
    QPoint position;
    QSize size {0, 0};
};

QWindow *targetWindowHandle(QWidget *target)
{
    QWidget *window = target ? target->window() : nullptr;
    return window ? window->windowHandle() : nullptr;
}

} // namespace

class CShadowPanel::Private
{
public:
    QPointer<QWidget> target;
    QPointer<CBorder> border;
    CAnimationProgress *progress = nullptr;
    QMetaObject::Connection opacityConnection;
    WId targetHandle = 0;
    CLayeredWindow *shadow = nullptr;
    LayeredState layered;
};

CShadowPanel::CShadowPanel(QObject *parent, QWidget *target, CBorder *border)
    : QObject(parent)
    , d(new Private)
{
    d->target = target;
    d->border = border;

    d->progress = new CAnimationProgress(
        this, AnimationParams(QEasingCurve::InQuad, 250, QEasingCurve::Linear, 0, 0.0, 1.0));
    connect(d->progress, &CAnimationProgress::progressChanged, this, [this](double p) {
        if (qFuzzyCompare(p, d->layered.progress))
            return;
        d->layered.progress = p;
        applyAlpha();
    });

    // Without a QWindow there is nothing to own the shadow yet; it then waits for a later call of
    // updateNativeWindow.
    if (targetWindowHandle(target))
        updateNativeWindow();

    if (border)
        connect(border, &CBorder::shadowColorChanged, this, [this] { render(d->border); });
}

CShadowPanel::~CShadowPanel()
{
    // The slot uses d, and QObject would cut the connection only in its own destructor, after d is
    // gone.
    disconnect(d->opacityConnection);
    delete d->shadow;
    delete d;
}

CLayeredWindow *CShadowPanel::shadowWindow() const
{
    return d->shadow;
}

void CShadowPanel::updateNativeWindow()
{
    if (!d->target)
        return;
    const WId handle = nativeWindowHandle(d->target);
    if (handle == d->targetHandle)
        return;
    delete d->shadow;
    d->shadow = nullptr;
    disconnect(d->opacityConnection);
    if (!d->border)
        return;
    // A zero handle is recorded too; it makes sync return early until a real one arrives.
    d->targetHandle = handle;
    if (!handle)
        return;
    QWindow *window = targetWindowHandle(d->target);
    d->opacityConnection = connect(window, &QWindow::opacityChanged, this,
                                   [this](qreal opacity) { setOpacity(opacity); });
    d->shadow = new CLayeredWindow(window, QString::fromLatin1(shadowWindowName));
    // Sets the geometry with no picture and zero alpha, so nothing shows before applyAlpha below.
    d->shadow->update(shadowRect(), QImage(), 0);
    // setOpacity returns early when the value is unchanged, hence the separate applyAlpha after
    // it.
    setOpacity(window->opacity());
    // A re-created window shows the bitmap it had before.
    applyAlpha();
}

QRect CShadowPanel::shadowRect() const
{
    if (!d->target)
        return QRect();
    // The radius is in logical pixels, the native rectangle in device pixels. With radius 20 and
    // ratio 1.5, m is 30 and an 800x600 target gets an 860x660 shadow window.
    const int m = d->border ? qRound(d->target->window()->devicePixelRatioF() * d->border->shadowRadius()) : 0;
    return nativeWindowRect(d->target).adjusted(-m, -m, m, m);
}

void CShadowPanel::setOpacity(double opacity)
{
    if (qFuzzyCompare(opacity, d->layered.opacity))
        return;
    d->layered.opacity = opacity;
    applyAlpha();
}

void CShadowPanel::applyAlpha()
{
    if (!d->shadow || d->layered.bitmap.isNull())
        return;
    // Window opacity and fade multiply: opacity 0.8 halfway through the fade gives 0.8 * 0.5 * 255
    // = 102.
    const int alpha = qRound(d->layered.opacity * d->layered.progress * 255);
    d->shadow->update(QRect(d->layered.position, d->layered.size), d->layered.bitmap, alpha);
}

void CShadowPanel::sync(QPoint snapOffset)
{
    if (!d->targetHandle || !d->target)
        return;
    QWidget *window = d->target->window();
    const bool wasVisible = d->shadow && d->shadow->isVisible();
    const bool visible = window->isVisible() && !window->isMinimized() && !window->isMaximized();
    QRect rect = shadowRect();
    // A translucent target is a layered window: its content is drawn at the snapped position.
    if (window->testAttribute(Qt::WA_TranslucentBackground))
        rect.translate(snapOffset);
    // Runs before the window is shown below, so that it appears with the current bitmap and
    // position.
    updateLayered(visible, rect, d->border, window->devicePixelRatioF());
    if (visible == wasVisible || !d->shadow)
        return;
    if (visible) {
        // Showing fades in through progressChanged; hiding takes effect at once.
        d->progress->playForward();
        d->shadow->setVisible(true);
    } else {
        d->progress->reset();
        d->shadow->setVisible(false);
    }
}

void CShadowPanel::updateLayered(bool visible, const QRect &rect, CBorder *border, double dpr)
{
    LayeredState &s = d->layered;
    const CBorder::Anchor anchor = border ? border->anchor() : CBorder::Anchor(Qt::Edge(0), Qt::Alignment());
    const bool anchorChanged = anchor != s.anchor;
    const bool positionChanged = rect.topLeft() != s.position;
    const bool sizeChanged = rect.size() != s.size;
    const bool ratioChanged = !qFuzzyCompare(dpr, s.dpr);
    const bool becameVisible = visible && !s.visible;
    if (visible == s.visible && !anchorChanged && !positionChanged && !sizeChanged && !ratioChanged)
        return;
    s.visible = visible;
    s.dpr = dpr;
    s.anchor = anchor;
    s.position = rect.topLeft();
    s.size = rect.size();
    // A pure move keeps the bitmap. A resize while hidden is put off, since becoming visible
    // renders anyway; a new ratio or anchor renders at once, even while hidden.
    if (ratioChanged || anchorChanged || (visible && (becameVisible || sizeChanged || s.bitmap.isNull())))
        render(border);
    else
        applyAlpha();
}

void CShadowPanel::render(CBorder *border)
{
    d->layered.bitmap = border ? renderShadowImage(d->layered.size, border, d->layered.dpr) : QImage();
    if (d->shadow && !d->layered.bitmap.isNull())
        applyAlpha();
}

QImage CShadowPanel::renderShadowImage(const QSize &size, CBorder *border, double dpr)
{
    if (!border || size.isEmpty())
        return QImage();
    // r is both the margin around the silhouette and the blur radius, so the blur has room to fade
    // out. For an 860x660 image with r = 30 the inner rectangle is 800x600 at (30, 30).
    const double r = border->shadowRadius() * dpr;
    const QRectF inner(r, r, size.width() - 2 * r, size.height() - 2 * r);

    QPainterPath path;
    if (CBorder::ShapeFunction shape = border->shapeFunction()) {
        path = shape(border, inner.size(), dpr);
        path.translate(inner.topLeft());
    } else {
        const CornerRadii radii = border->radii();
        path = roundedRectPath(inner, CornerRadii(qRound(radii.topLeft * dpr), qRound(radii.topRight * dpr),
                                                  qRound(radii.bottomRight * dpr),
                                                  qRound(radii.bottomLeft * dpr)));
    }

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Only this copy is shifted by the shadow offset; path itself stays in place for the
        // cut-out at the end.
        painter.fillPath(path.translated(0, border->shadowOffset() * dpr), Qt::black);
    }
    qt_blurImage(nullptr, image, r, false, true, 0);
    {
        QPainter painter(&image);
        // SourceIn keeps the blurred alpha and replaces the colour, so the black used above does
        // not show.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), border->shadowColor());
    }
    // The blur may leave the image in another size, while the cut-out below works in full-size
    // coordinates.
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.setRenderHint(QPainter::Antialiasing);
        // Transparent under SourceIn clears what the path covers. The target's own area becomes
        // empty, so the shadow does not darken a translucent target from behind.
        painter.fillPath(path, Qt::transparent);
    }
    return image;
}
