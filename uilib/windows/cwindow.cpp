/*
 * A frameless window that builds its own title bar, content and optional side area and paints its
 * own background and outline. The constructor turns the option bits into window flags, layout and
 * integration settings; later events lead back to the updates of margins, translucency and mask. A
 * rounded or shaped outline appears through per-pixel alpha or, where that does not show, through
 * a mask, and each paint checks again which applies. A drag in the client area is armed by a
 * press, shared with the private object's event filter, and becomes a system move after a few
 * pixels.
 */
#include "uilib/windows/cwindow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

#include "uilib/paint/cpainter.h"
#include "uilib/paint/paintprimitives.h"
#include "uilib/platform/clayeredwindow.h"
#include "uilib/services/csystemtools.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgeticon.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cborder.h"
#include "uilib/windows/coverlay.h"
#include "uilib/windows/cplatformintegration.h"
#include "uilib/windows/ctitlebar.h"
#include "uilib/windows/cwindow_p.h"

namespace {

bool isFull(const QWidget *w)
{
    return w->isMaximized() || w->isFullScreen();
}

// Minimise and maximise count only together with TitleBar. The constructor reads these flags back
// to choose the title bar's buttons, so flags and buttons agree.
Qt::WindowFlags windowFlagsFor(int options)
{
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
    if (options & CWindow::PopupWindow)
        flags |= Qt::Popup;
    if (options & CWindow::TitleBar) {
        flags |= Qt::WindowCloseButtonHint;
        if (options & CWindow::MinimizeButton)
            flags |= Qt::WindowMinimizeButtonHint;
        if (options & CWindow::MaximizeButton)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

// Halves away from zero, as the outline pen wants it.
double roundedWidth(double width, double dpr)
{
    // Gives a line that covers whole device pixels: width 1 at ratio 1.5 is 1.5 device pixels,
    // rounded to 2, which is 1.33 logical pixels.
    return std::round(width * dpr) / dpr;
}

// The outline that a translucent window paints, in logical pixels.
QPainterPath outlinePath(CBorder *border, const QSizeF &size)
{
    if (CBorder::ShapeFunction shape = border->shapeFunction())
        return shape(border, size, 1.0);
    return roundedRectPath(QRectF(QPointF(0, 0), size), border->radii());
}

// Per-pixel alpha on X11 shows only under a compositing manager; elsewhere
// the platform takes care of it.
bool translucencyShows()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    return CLayeredWindow::isCompositingActive();
}

} // namespace

CWindow::CWindow(int styleType, int options, QWidget *parent, ShadowType shadowType, bool deferStyle,
                 const QString &objectName)
    : CWidgetBase(parent, windowFlagsFor(options)), CDrawable(styleType), d(new Private(this))
{
    d->options = options;

    // When this window gets a native handle, its parent widgets are not forced to become native as
    // well.
    setAttribute(Qt::WA_DontCreateNativeAncestors, true);
    // close only hides the window, so it can be shown again and must be deleted by its parent or
    // its creator.
    setAttribute(Qt::WA_DeleteOnClose, false);

    ShadowType resolved = shadowType;
    if (resolved == Default) {
        CSystemTools *tools = CSystemTools::instance();
        resolved = ShadowType(tools ? tools->defaultShadowType() : int(DWM_API));
    }
    // Comes after the default is resolved, so a default of DWM_API falls back as well when there
    // is no composition.
    if (resolved == DWM_API && !CPlatformIntegration::isCompositionEnabled())
        resolved = Custom_D2D_Compatible;
    d->shadowType = resolved;

    d->integration = new CPlatformIntegration(this);
    d->integration->setResizable(options & Resizable);
    d->integration->setMovable(options & Movable);
    d->integration->setUseDwmFrame(resolved == DWM_API);
    connect(d->integration, &CPlatformIntegration::moveByUserStarted, this, &CWindow::moveByUserStarted);
    connect(d->integration, &CPlatformIntegration::moveByUserFinished, this, &CWindow::moveByUserFinished);
    connect(d->integration, &CPlatformIntegration::resizeByUserStarted, this, &CWindow::resizeByUserStarted);
    connect(d->integration, &CPlatformIntegration::resizeByUserFinished, this,
            &CWindow::resizeByUserFinished);

    // A named window goes to its saved geometry, an unnamed one with a parent to the parent's
    // screen; otherwise no placement is made here.
    if (!objectName.isEmpty()) {
        setObjectName(objectName);
        restoreSavedGeometry();
    } else if (parent) {
        placeOnParentScreen(parent);
    }

    d->columnLayout = new QVBoxLayout;
    d->columnLayout->setSpacing(0);

    if (options & TitleBar) {
        d->titleBar = new CTitleBar(this);
        d->columnLayout->addWidget(d->titleBar);
        const Qt::WindowFlags flags = windowFlags();
        // Translates the flags into the bits of setButtons: a title bar with only the minimise
        // option gives 1 | 4 = 5.
        int buttons = 0;
        if (flags & Qt::WindowMinimizeButtonHint)
            buttons |= 1;
        if (flags & Qt::WindowMaximizeButtonHint)
            buttons |= 2;
        if (flags & Qt::WindowCloseButtonHint)
            buttons |= 4;
        d->titleBar->setButtons(buttons);
        d->integration->setCaptionWidget(d->titleBar);
        // Without the exemption a press on a button would count as a press on the caption. The
        // loop covers only the buttons that exist now.
        const QList<CButton *> buttonsFound = d->titleBar->findChildren<CButton *>();
        for (CButton *button : buttonsFound)
            d->integration->addCaptionExemptWidget(button);
    }

    d->contentWidget = new CWidgetBase(this);
    d->columnLayout->addWidget(d->contentWidget);

    QLayout *windowLayout = d->columnLayout;
    if (options & SideArea) {
        // Passing this installs the row as the window's layout. The column is then nested in it
        // and must not be set on the window too, hence the separate branch.
        auto *row = new QHBoxLayout(this);
        row->setSpacing(0);
        d->sideWidget = new CWidgetBase;
        row->addWidget(d->sideWidget);
        row->addLayout(d->columnLayout);
        windowLayout = row;
    } else {
        setLayout(d->columnLayout);
    }
    windowLayout->setContentsMargins(0, 0, 0, 0);
    // The window's minimum and maximum size follow its content, so it cannot be resized beyond
    // what the layout allows.
    windowLayout->setSizeConstraint(QLayout::SetMinAndMaxSize);

    // With deferStyle the caller has to run applyStyle later, which does these same steps.
    if (!deferStyle) {
        if (Cpalette *theme = CStyle::current())
            theme->setupWindow(this, isStyled() ? this->styleType() : 0);
        updateMargins();
        updateTranslucency();
    }

    // An anchor holds for one showing only; the next one starts without it.
    connect(this, &CWidgetBase::hided, d->integration->border(), &CBorder::clearAnchor);
    // A mask has a fixed shape, so it must be cut again for each new size.
    connect(this, &CWidgetBase::resized, d, [this] {
        if (d->masked)
            updateMask(true);
    });
}

CWindow::~CWindow() = default;

CTitleBar *CWindow::titleBar() const
{
    return d->titleBar;
}

CWidgetBase *CWindow::contentWidget() const
{
    return d->contentWidget;
}

int CWindow::options() const
{
    return d->options;
}

CPlatformIntegration *CWindow::platformIntegration() const
{
    return d->integration;
}

CWindow::ShadowType CWindow::shadowType() const
{
    return d->shadowType;
}

CBorder *CWindow::border(QWidget *window)
{
    // Null for a null pointer and for widgets that are not a CWindow; parents are not searched.
    auto *w = qobject_cast<CWindow *>(window);
    return w ? w->d->integration->border() : nullptr;
}

bool CWindow::isInSizeMove() const
{
    return d->integration->isInSizeMove();
}

void CWindow::setTitle(const QString &title)
{
    if (d->titleBar)
        d->titleBar->titleLabel()->setText(title);
}

void CWindow::setIconName(const QString &iconName)
{
    if (d->titleBar)
        d->titleBar->iconWidget()->setIconName(iconName);
}

void CWindow::setOverlayEnabled(bool enabled)
{
    if (enabled && !d->overlay) {
        d->overlay = new COverlay(this);
        // The window may already be blocked by a modal one, and that event will not come again, so
        // the remembered state is applied.
        d->overlay->setVisible(d->blocked);
    } else if (!enabled && d->overlay) {
        d->overlay->hide();
        d->overlay->deleteLater();
        // Deletion waits for the event loop, so the pointer is cleared now to keep the block and
        // unblock events off the dying overlay.
        d->overlay = nullptr;
    }
}

void CWindow::updateTexts()
{
    if (d->titleBar)
        d->titleBar->updateTexts();
}

void CWindow::applyStyle()
{
    if (Cpalette *theme = CStyle::current())
        theme->setupWindow(this, isStyled() ? styleType() : 0);
    updateMargins();
    updateTranslucency();
}

bool CWindow::hasHeightForWidth() const
{
    // While the user drags the window, its height is not tied to its width, so the layout does not
    // refit it in mid-move.
    if (d->integration->isMovingByUser())
        return false;
    return QWidget::hasHeightForWidth();
}

void CWindow::updateMargins()
{
    // Only the native frame needs margins. At ratio 1 a normal window gets 0 at the sides and 1 at
    // the bottom, the row that paintEvent also leaves out.
    if (!d->integration->isDwmFrame() || !layout())
        return;
    const double dpr = devicePixelRatioF();
    const double b = isFull(this) ? 8 : 0;
    const int side = qRound(b / dpr);
    layout()->setContentsMargins(side, side, side, qRound(1 / dpr + b));
    update();
}

void CWindow::updateTranslucency()
{
    CBorder *b = d->integration->border();
    const bool translucent = !d->integration->isDwmFrame() && (b->shapeFunction() || !b->radii().isNull());
    // Without a compositor a translucent visual shows black corners: cut the
    // outline with a mask instead.
    const bool useAlpha = translucent && translucencyShows();
    // This runs on every paint, so the attribute and the mask are touched only when their value
    // really changes.
    if (useAlpha != testAttribute(Qt::WA_TranslucentBackground))
        setAttribute(Qt::WA_TranslucentBackground, useAlpha);
    const bool masked = translucent && !useAlpha;
    if (masked != d->masked)
        updateMask(masked);
}

void CWindow::updateMask(bool masked)
{
    // The flag is stored before the full-size check: a maximised window is not cut, but stays
    // marked, so the outline returns when the window is restored.
    d->masked = masked;
    if (!masked) {
        clearMask();
        return;
    }
    CBorder *b = d->integration->border();
    if (isFull(this)) {
        clearMask();
        return;
    }
    const QPainterPath path = outlinePath(b, QSizeF(size()));
    // The polygon is rounded to whole pixels, so a masked edge is hard, without the smoothing that
    // alpha gives.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

bool CWindow::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Enter:
        if (isEnabled())
            emit hovered();
        break;
    case QEvent::Leave:
        emit leaved();
        break;
    case QEvent::WindowBlocked:
        // Remembered even without an overlay, for one that is enabled while the window is blocked.
        d->blocked = true;
        if (d->overlay)
            d->overlay->show();
        break;
    case QEvent::WindowUnblocked:
        d->blocked = false;
        if (d->overlay)
            d->overlay->hide();
        break;
    case QEvent::WindowStateChange:
        if (d->titleBar)
            d->titleBar->setVisible(true);
        // Margins and mask wait for the next pass of the event loop, after this state change has
        // been handled. With d as the context the call is dropped if the window is destroyed
        // before then.
        QTimer::singleShot(0, d, [this] {
            updateMargins();
            if (d->masked)
                updateMask(true);
        });
        break;
    case QEvent::WinIdChange:
        // A new native window comes with another QWindow, so the screen connection and the pointer
        // filter move to it. While the handle is being destroyed there may be none, and both stay
        // off.
        disconnect(d->screenConnection);
        if (d->pointerWindow)
            d->pointerWindow->removeEventFilter(d);
        d->pointerWindow = windowHandle();
        if (d->pointerWindow)
            d->pointerWindow->installEventFilter(d);
        if (QWindow *handle = windowHandle()) {
            d->screenConnection = connect(handle, &QWindow::screenChanged, d, [this] { screenChanged(); });
            screenChanged();
        }
        break;
    default:
        break;
    }
    return CWidgetBase::event(e);
}

void CWindow::screenChanged()
{
    // A stored ratio of -1 means none has been seen yet; the first call only records it and emits
    // nothing.
    if (qFuzzyCompare(d->lastDevicePixelRatio, -1.0)) {
        d->lastDevicePixelRatio = devicePixelRatioF();
        return;
    }
    const double ratio = devicePixelRatioF();
    if (qFuzzyCompare(ratio, d->lastDevicePixelRatio))
        return;
    const double old = d->lastDevicePixelRatio;
    // Emitted before the new ratio is stored and with both values: going from ratio 1 to 1.5 sends
    // (1.5, 1).
    emit devicePixelRatioChanged(ratio, old);
    d->lastDevicePixelRatio = ratio;
    update();
}

void CWindow::mousePressEvent(QMouseEvent *e)
{
    // Reached only by presses that no child widget accepted. A maximised or full-screen window is
    // not dragged.
    if (!(d->options & Movable) || e->button() != Qt::LeftButton || isFull(this))
        return;
    d->pressArmed = true;
    d->pressPosition = e->globalPos();
    e->accept();
}

void CWindow::mouseMoveEvent(QMouseEvent *e)
{
    if (!d->pressArmed)
        return;
    // The release may have gone elsewhere; a move without the left button shows that the drag is
    // over.
    if (!(e->buttons() & Qt::LeftButton)) {
        d->disarm();
        return;
    }
    // The distance is the sum of both axes, so 3 across and 2 down is enough. Less than that
    // counts as a click.
    if ((e->globalPos() - d->pressPosition).manhattanLength() >= 5) {
        // Disarmed before the move starts, because the system move takes over the pointer and the
        // release may not arrive here.
        d->pressArmed = false;
        d->pressPosition = QPoint();
        startSystemMove(this);
        e->accept();
    }
}

void CWindow::mouseReleaseEvent(QMouseEvent *)
{
    d->disarm();
}

// Watches the QWindow, which gets pointer input before it is passed to the widgets. So it also
// sees presses and releases that a child keeps for itself, and a stale press cannot start a move.
bool CWindow::Private::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pointerWindow) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            // The widgets see the press after this; one that reaches the
            // window arms the move again.
            disarm();
            break;
        case QEvent::MouseMove:
            if (!(static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton))
                disarm();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CWindow::keyPressEvent(QKeyEvent *e)
{
    QWidget::keyPressEvent(e);
}

void CWindow::paintEvent(QPaintEvent *)
{
    CBorder *b = d->integration->border();
    const int w = b->effectiveBorderWidth();
    QColor outline = b->borderColor();
    if (!isActiveWindow())
        outline.setAlphaF(outline.alphaF() * 0.7);

    CPainter cp(this);
    QPainter *p = cp.painter();
    QRectF r = cp.rect();
    const double dpr = cp.devicePixelRatio();

    // Keep painting off device pixels that the native client area lacks.
    const QSize client = d->integration->clientSize();
    // A fractional ratio can make the logical size stick out: 667 logical pixels at 1.5 are
    // 1000.5, more than a client width of 1000, so one device pixel is taken off.
    if (client.isValid()) {
        if ((r.x() + r.width()) * dpr > client.width())
            r.setRight(r.right() - 1 / dpr);
        if ((r.y() + r.height()) * dpr > client.height())
            r.setBottom(r.bottom() - 1 / dpr);
    }
    if (d->integration->isDwmFrame())
        r.setBottom(r.bottom() - 1 / dpr);

    QPen pen(Qt::NoPen);
    // A zero border keeps the pen off, since Qt draws a pen of width 0 as a one-pixel line.
    if (w != 0) {
        pen = QPen(QBrush(outline), roundedWidth(w, dpr), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    }
    const QBrush brush = palette().brush(backgroundRole());

    // The border's shape or the compositing manager may have changed since the last paint.
    updateTranslucency();

    if (d->integration->isDwmFrame() || !b->shapeFunction()) {
        if (brush.style() != Qt::NoBrush) {
            p->setPen(Qt::NoPen);
            p->setBrush(brush);
            drawRoundedRectCorners(p, r, b->radii(), false);
        }
        if (pen.style() != Qt::NoPen) {
            p->setPen(pen);
            p->setBrush(Qt::NoBrush);
            drawRoundedRectCorners(p, r, b->radii(), false);
        }
    } else {
        // The shape is built from the origin in logical pixels, hence the ratio of 1.0 and the
        // translate to the trimmed rectangle. Fill and outline are drawn in one go here.
        const QPainterPath path = b->shapeFunction()(b, r.size(), 1.0);
        p->setPen(pen);
        p->setBrush(brush);
        p->setRenderHint(QPainter::Antialiasing, true);
        p->translate(r.topLeft());
        p->drawPath(path);
    }
}

bool CWindow::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    long answer = 0;
    // The answer goes through a local variable, so result may be null and is written only when the
    // integration handled the message.
    if (d->integration->nativeEvent(eventType, message, &answer)) {
        if (result)
            *result = answer;
        return true;
    }
    return QWidget::nativeEvent(eventType, message, result);
}
