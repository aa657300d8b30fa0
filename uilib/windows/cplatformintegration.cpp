/*
 * Gives a frameless widget the caption and edge behaviour of a system window and keeps its shadow
 * in step. One event filter sits on the widget and follows handle, geometry and state changes; a
 * second sits on its QWindow and sees mouse events before the widgets do. A left press on the
 * caption or an edge arms a drag, the first move creates the CSizeMoveLoop, and the release, a
 * hide or a move without the button ends it. Geometry changes meet in windowPosChanged, which
 * passes a pixel correction to the shadow panel.
 */
#include "uilib/windows/cplatformintegration.h"

#include "uilib/helpers/recthelpers.h"
#include "uilib/platform/cnativewindow.h"
#include "uilib/platform/csizemoveloop.h"
#include "uilib/windows/cborder.h"
#include "uilib/windows/cshadowpanel.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QOperatingSystemVersion>
#include <QPointer>
#include <QScreen>
#include <QVector>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <private/qguiapplication_p.h>
#include <private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>

namespace {

// The edges of the system's resize loop for a hit-test code.
int edgesOf(int code)
{
    // HitCaption takes the default branch: no edge means that the loop moves the window instead of
    // resizing it.
    switch (code) {
    case CPlatformIntegration::HitLeft: return CSizeMoveLoop::Left;
    case CPlatformIntegration::HitTop: return CSizeMoveLoop::Top;
    case CPlatformIntegration::HitRight: return CSizeMoveLoop::Right;
    case CPlatformIntegration::HitBottom: return CSizeMoveLoop::Bottom;
    case CPlatformIntegration::HitTopLeft: return CSizeMoveLoop::Top | CSizeMoveLoop::Left;
    case CPlatformIntegration::HitTopRight: return CSizeMoveLoop::Top | CSizeMoveLoop::Right;
    case CPlatformIntegration::HitBottomLeft: return CSizeMoveLoop::Bottom | CSizeMoveLoop::Left;
    case CPlatformIntegration::HitBottomRight: return CSizeMoveLoop::Bottom | CSizeMoveLoop::Right;
    default: return CSizeMoveLoop::NoEdge;
    }
}

bool isSizingCode(int code)
{
    // Relies on the eight sizing codes forming one run from HitLeft to HitBottomRight; another
    // code placed between them would count as an edge.
    return code >= CPlatformIntegration::HitLeft && code <= CPlatformIntegration::HitBottomRight;
}

Qt::CursorShape cursorOf(int code)
{
    switch (code) {
    case CPlatformIntegration::HitLeft:
    case CPlatformIntegration::HitRight: return Qt::SizeHorCursor;
    case CPlatformIntegration::HitTop:
    case CPlatformIntegration::HitBottom: return Qt::SizeVerCursor;
    case CPlatformIntegration::HitTopLeft:
    case CPlatformIntegration::HitBottomRight: return Qt::SizeFDiagCursor;
    // Callers pass sizing codes only, so what is left here is the top right and bottom left
    // corner.
    default: return Qt::SizeBDiagCursor;
    }
}

} // namespace

class CPlatformIntegration::Private
{
public:
    QWidget *window = nullptr;
    CBorder *border = nullptr;
    bool resizable = false;
    bool movable = false;
    QPointer<QWidget> caption;
    // A destroyed widget leaves a null entry, which matches nothing because hitTest compares with
    // a non-null child.
    QVector<QPointer<QWidget>> captionExceptions;
    // The two requests are set when a drag is asked for and used up by enterSizeMove; the two
    // ByUser flags then hold until exitSizeMove.
    bool moveRequested = false;
    bool sizeRequested = false;
    bool movingByUser = false;
    bool resizingByUser = false;
    bool inSizeMoveLoop = false;
    // Last size seen, in native pixels; invalid until the first measurement.
    QSize clientSize;
    WId nativeWindow = 0;
    bool dwmFrame = false;
    QPointer<CShadowPanel> shadowPanel;

    // The stand-in of the system's window procedure: events of the QWindow.
    QPointer<QWindow> filteredWindow;
    // A press on the caption or an edge that the loop takes over once the pointer moves.
    bool armed = false;
    bool pressTaken = false; // the press was not delivered to the widgets
    int armedEdges = 0;
    // Global position in Qt's logical pixels, unlike the native pixels that hitTest takes.
    QPoint armedAt;
    // Null between the press and the first move, so a plain click starts no move or resize.
    std::unique_ptr<CSizeMoveLoop> loop;
    // True while the QWindow shows a resize cursor set here, so that it is taken back once and
    // other cursors are left alone.
    bool cursorSet = false;

    QPoint nativePos(const QMouseEvent *e) const
    {
        return QHighDpi::toNativePixels(e->screenPos(), filteredWindow.data()).toPoint();
    }

    // A move of a maximised window first restores it under the pointer, as
    // desktop windows do: the pointer keeps its share of the caption's width
    // and its height in it. The move goes on from the pointer.
    void restoreUnderPointer(const QPoint &pointer)
    {
        if (armedEdges != CSizeMoveLoop::NoEdge || !window->isMaximized())
            return;
        // Read before showNormal, which changes the geometry.
        const QRect full = window->geometry();
        QSize size = window->normalGeometry().size();
        // A window that has no normal size to return to gets half of its maximised size.
        if (size.isEmpty())
            size = full.size() / 2;
        // Example: a window 1920 wide at (0, 0) is pressed at (960, 10), its normal size is 800 by
        // 600 and the pointer is now at (970, 15). The share is 0.5 and the height 10, so the
        // window goes to (570, 5).
        const double share = full.width() > 0 ? double(armedAt.x() - full.x()) / full.width() : 0.5;
        // Keeps the pointer inside the restored window even if that is lower than the point of the
        // press.
        const int down = qBound(0, armedAt.y() - full.y(), qMax(0, size.height() - 1));
        window->showNormal();
        window->setGeometry(QRect(QPoint(pointer.x() - qRound(share * size.width()), pointer.y() - down), size));
        // The loop must start from where the pointer is now, since the new geometry was computed
        // for that point; the old press position would add the distance a second time.
        armedAt = pointer;
    }
};

CPlatformIntegration::CPlatformIntegration(QWidget *window)
    : QObject(window)
    , d(new Private)
{
    d->window = window;
    window->installEventFilter(this);
    d->border = new CBorder(window, this);
}

CPlatformIntegration::~CPlatformIntegration()
{
    // The filter reads d, so it comes off the QWindow before d is freed. The pointer is null if
    // the QWindow went first.
    if (d->filteredWindow)
        d->filteredWindow->removeEventFilter(this);
    delete d;
}

void CPlatformIntegration::setMovable(bool movable)
{
    d->movable = movable;
}

void CPlatformIntegration::setResizable(bool resizable)
{
    d->resizable = resizable;
}

void CPlatformIntegration::setUseDwmFrame(bool use)
{
    d->dwmFrame = use;
    // Before the native window exists the choice is only stored; the WinIdChange event applies it
    // later.
    if (d->nativeWindow)
        updateFrame();
}

void CPlatformIntegration::setCaptionWidget(QWidget *caption)
{
    d->caption = caption;
}

void CPlatformIntegration::addCaptionExemptWidget(QWidget *widget)
{
    if (!widget)
        return;
    // Adding the same widget twice has no effect.
    for (const QPointer<QWidget> &entry : qAsConst(d->captionExceptions)) {
        if (entry == widget)
            return;
    }
    d->captionExceptions.append(widget);
}

void CPlatformIntegration::addCaptionExemptWidgets(const QList<QWidget *> &widgets)
{
    for (QWidget *widget : widgets)
        addCaptionExemptWidget(widget);
}

CBorder *CPlatformIntegration::border() const
{
    return d->border;
}

CShadowPanel *CPlatformIntegration::shadowPanel() const
{
    return d->shadowPanel;
}

bool CPlatformIntegration::isDwmFrame() const
{
    return d->dwmFrame;
}

bool CPlatformIntegration::isMovingByUser() const
{
    return d->movingByUser;
}

bool CPlatformIntegration::isResizingByUser() const
{
    return d->resizingByUser;
}

bool CPlatformIntegration::isInSizeMove() const
{
    return d->inSizeMoveLoop;
}

QSize CPlatformIntegration::clientSize()
{
    // Measured on demand until windowPosChanged has stored a size; without a native window the
    // result stays invalid.
    if (!d->clientSize.isValid() && d->nativeWindow)
        d->clientSize = nativeWindowRect(d->window).size();
    return d->clientSize;
}

// Takes global native pixels. Edges win over the caption, so the window can still be resized from
// its top where the caption reaches the border; the caption wins over the client area.
int CPlatformIntegration::hitTest(int x, int y)
{
    QWidget *window = d->window;
    if (!window)
        return HitNone;
    const QRect native = nativeWindowRect(window);
    const int left = native.x();
    const int top = native.y();
    const int right = native.x() + native.width();
    const int bottom = native.y() + native.height();

    int code = HitNone;
    if (d->resizable && !window->isMaximized() && !window->isFullScreen()) {
        // Only the frame term follows the scale, as the system's metrics do.
        const int b = qRound(nativeMetric(NativeMetric::PaddedBorder)
                             + nativeMetric(NativeMetric::FrameHeight) * window->devicePixelRatioF());
        // Equal minimum and maximum fix that dimension. Its two edges then give no code, and the
        // corners fall back to the edges of the other dimension.
        const bool h = window->maximumWidth() != window->minimumWidth();
        const bool v = window->maximumHeight() != window->minimumHeight();
        // The ranges are half open: with left at 100 and b at 8, x from 100 to 107 is on the left
        // edge.
        const bool inLeft = left <= x && x < left + b;
        const bool inRight = right - b <= x && x < right;
        const bool inBottom = bottom - b <= y && y < bottom;
        const bool inTop = top <= y && y < top + b;
        // In a window narrower than two borders both tests can hold; the later one wins, so right
        // beats left and, below, top beats bottom.
        if (h) {
            if (inLeft)
                code = HitLeft;
            if (inRight)
                code = HitRight;
        }
        if (v) {
            if (inBottom)
                code = HitBottom;
            if (inTop)
                code = HitTop;
        }
        // Corners come after the sides and replace their codes, because a point in a corner also
        // lies on two sides.
        if (h && v) {
            if (inLeft && inBottom)
                code = HitBottomLeft;
            if (inRight && inBottom)
                code = HitBottomRight;
            if (inLeft && inTop)
                code = HitTopLeft;
            if (inRight && inTop)
                return HitTopRight;
        }
        if (code != HitNone)
            return code;
    }

    if (d->movable && d->caption && d->caption->isVisible()) {
        const QPoint inCaption = nativeToWidgetPos(d->caption, CNativePoint {x, y});
        if (d->caption->rect().contains(inCaption)) {
            const QPoint inWindow = nativeToWidgetPos(window, CNativePoint {x, y});
            // childAt gives the innermost child, and the comparison is exact: a widget nested in
            // an exempt one has to be on the list itself to receive clicks.
            QWidget *child = window->childAt(inWindow);
            if (child) {
                for (const QPointer<QWidget> &entry : qAsConst(d->captionExceptions)) {
                    if (entry == child)
                        return HitClient;
                }
            }
            // Bare caption and children that are not exempt both drag the window.
            return HitCaption;
        }
    }

    if (left < x && x < right && top < y && y < bottom)
        return HitClient;
    return code;
}

// Returns false throughout, so Qt goes on handling the event. The queued call is dropped if this
// object is destroyed before it runs.
bool CPlatformIntegration::nativeEvent(const QByteArray &eventType, void *message, long *)
{
    // Qt reports no move or resize below one logical pixel: follow the native
    // window itself, once Qt has taken the new geometry in.
    if (d->nativeWindow && isNativeGeometryChange(eventType, message, d->nativeWindow))
        QMetaObject::invokeMethod(this, [this] { windowPosChanged(); }, Qt::QueuedConnection);
    return false;
}

// Brings the shadow panel in line with the frame mode and the native window. Deleting the panel
// clears the guarded pointer, so a later call can create a new one, and calling without a panel
// does no harm.
void CPlatformIntegration::updateFrame()
{
    if (d->dwmFrame) {
        // No desktop composition here: no frame extension and no shadow window.
        delete d->shadowPanel.data();
        return;
    }
    if (d->nativeWindow) {
        // An existing panel is kept and told about the new native window.
        if (d->shadowPanel)
            d->shadowPanel->updateNativeWindow();
        else
            d->shadowPanel = new CShadowPanel(this, d->window, d->border);
        // Gives a new or updated panel its first position without waiting for the next move.
        windowPosChanged();
    } else {
        delete d->shadowPanel.data();
    }
}

void CPlatformIntegration::startSystemMove()
{
    QWidget *window = d->window;
    // A drag that is already running keeps its loop.
    if (!window || !window->isVisible() || d->loop)
        return;
    d->armed = true;
    // The press went to the widgets here, so the release has to reach them too, or they would stay
    // pressed.
    d->pressTaken = false;
    d->armedEdges = CSizeMoveLoop::NoEdge;
    // Where the last mouse event was: the drag that asks for the move.
    d->armedAt = QGuiApplicationPrivate::lastCursorPosition.toPoint();
    d->moveRequested = true;
    // Comes before the loop is created, because it can change both the window's geometry and
    // armedAt.
    d->restoreUnderPointer(d->armedAt);
    d->loop.reset(new CSizeMoveLoop(window, CSizeMoveLoop::NoEdge, d->armedAt));
    // Unlike a press on the caption, this enters the move at once and does not wait for the
    // pointer to move.
    enterSizeMove();
}

bool CPlatformIntegration::isCompositionEnabled()
{
    return false;
}

bool CPlatformIntegration::isWindows10AtLeast(int build)
{
    const QOperatingSystemVersion current = QOperatingSystemVersion::current();
    // Versions of different systems cannot be ordered against each other, so other systems are
    // ruled out first.
    if (current.type() != QOperatingSystemVersion::Windows)
        return false;
    return current >= QOperatingSystemVersion(QOperatingSystemVersion::Windows, 10, 0, qMax(0, build));
}

void CPlatformIntegration::onMinimized(QWidget *window)
{
    if (!window)
        return;
    const auto needsRepair = [](QWidget *w) {
        return w->testAttribute(Qt::WA_WState_Created)
            && (w->testAttribute(Qt::WA_TranslucentBackground) || w->windowOpacity() < 1.0);
    };
    // Every top-level window whose chain of owners reaches the window.
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget *t : topLevels) {
        // Climbs from each top-level window to the window that owns its parent, so a menu of a
        // dialog is found through the dialog. The walk starts at the window itself and stops at
        // the first match.
        for (QWidget *w = t; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
            if (w == window) {
                if (needsRepair(t))
                    clearLayeredStyle(t);
                break;
            }
        }
    }
    if (needsRepair(window))
        clearLayeredStyle(window);
}

void CPlatformIntegration::clearLayeredStyle(QWidget *widget)
{
    static const bool supported = isWindows10AtLeast(16299);
    if (!supported || !widget)
        return;
    // Only windows of that system have a layered style to clear.
}

// The QWindow's events may be swallowed, depending on nativeWindowEvent. Events of the widget are
// only observed and go on to it.
bool CPlatformIntegration::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->filteredWindow)
        return nativeWindowEvent(event);
    if (watched != d->window)
        return false;

    switch (event->type()) {
    case QEvent::WinIdChange:
        if (const WId handle = nativeWindowHandle(d->window)) {
            d->nativeWindow = handle;
            QWindow *window = d->window->windowHandle();
            // Qt can give a widget a new QWindow when it recreates the native one; the filter
            // moves over, or mouse handling would stay with the old one.
            if (window != d->filteredWindow) {
                if (d->filteredWindow)
                    d->filteredWindow->removeEventFilter(this);
                d->filteredWindow = window;
                window->installEventFilter(this);
            }
            updateFrame();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // A hidden window gets no release, so the drag ends here. The finished signals are sent
        // only if the drag had really begun.
        if (event->type() == QEvent::Hide && d->armed) {
            d->armed = false;
            d->loop.reset();
            if (d->inSizeMoveLoop)
                exitSizeMove();
        }
        windowPosChanged();
        break;
    case QEvent::WindowStateChange:
        if (d->dwmFrame && d->window->isMinimized())
            onMinimized(d->window);
        windowPosChanged();
        break;
    default:
        break;
    }
    return false;
}

// Works out what Qt's rounding to logical pixels hides: a size change too small for a resize
// event, and the offset of the window from the pixel grid. Does nothing until the native window is
// known.
void CPlatformIntegration::windowPosChanged()
{
    QWidget *window = d->window;
    if (!d->nativeWindow || !window)
        return;
    const double dpr = window->devicePixelRatioF();
    const QRect native = nativeWindowRect(window);

    bool sameLogicalSize = false;
    if (native.size() != d->clientSize) {
        // At a ratio of 1.5, widths of 301 and 302 native pixels both round to 201 logical ones,
        // so with the height unchanged only the repaint below shows the difference. The first
        // measurement has nothing to compare with.
        if (d->clientSize.isValid())
            sameLogicalSize = qRound(native.width() / dpr) == qRound(d->clientSize.width() / dpr)
                && qRound(native.height() / dpr) == qRound(d->clientSize.height() / dpr);
        d->clientSize = native.size();
    }

    QPoint snap;
    QScreen *screen = window->screen();
    if (screen && screen->handle()) {
        // Positions are taken relative to the screen, since scaling starts at its origin.
        const QPoint origin = screen->handle()->geometry().topLeft();
        const QPoint p = native.topLeft() - origin;
        // At a ratio of 1.5 a native x of 100 is 67 logical pixels, which map back to 101, so the
        // correction is 1. At a ratio of 1 it is zero.
        snap = QPoint(qRound(qRound(p.x() / dpr) * dpr) - p.x(), qRound(qRound(p.y() / dpr) * dpr) - p.y());
    }

    // Changes below one logical pixel bring no resize or move event of their own.
    if (sameLogicalSize || !snap.isNull())
        window->update();
    // Called even with a zero correction, since the panel also has to follow ordinary moves and
    // resizes.
    if (d->shadowPanel)
        d->shadowPanel->sync(snap);
}

// Turns the pending request into the running state. Handlers of the started signals still see the
// ByUser flag as false.
void CPlatformIntegration::enterSizeMove()
{
    if (d->moveRequested) {
        emit moveByUserStarted();
        d->movingByUser = true;
    }
    if (d->sizeRequested) {
        emit resizeByUserStarted();
        d->resizingByUser = true;
    }
    d->moveRequested = false;
    d->sizeRequested = false;
    d->inSizeMoveLoop = true;
}

void CPlatformIntegration::exitSizeMove()
{
    // Only what was started is reported as finished, and the flag is still true while the handlers
    // run.
    if (d->movingByUser) {
        emit moveByUserFinished();
        d->movingByUser = false;
    }
    if (d->resizingByUser) {
        emit resizeByUserFinished();
        d->resizingByUser = false;
    }
    d->moveRequested = false;
    d->sizeRequested = false;
    d->inSizeMoveLoop = false;
}

void CPlatformIntegration::updateCursor(int code, const QPoint &globalPos)
{
    QWindow *window = d->filteredWindow;
    if (!window)
        return;
    if (isSizingCode(code)) {
        window->setCursor(cursorOf(code));
        d->cursorSet = true;
    } else if (d->cursorSet) {
        // Back to what the widget under the pointer asks for.
        const QPoint pos = d->window->mapFromGlobal(globalPos);
        QWidget *under = d->window->childAt(pos);
        // childAt returns null over bare window area; the window's own cursor is used then.
        window->setCursor((under ? under : d->window)->cursor());
        d->cursorSet = false;
    }
}

// Returning true keeps the event from the widgets.
bool CPlatformIntegration::nativeWindowEvent(QEvent *event)
{
    QWidget *window = d->window;
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (d->armed) {
            if (!(e->buttons() & Qt::LeftButton)) {
                // The release went elsewhere: the loop ends here.
                d->armed = false;
                d->loop.reset();
                exitSizeMove();
                return false;
            }
            // The first move after a press: a maximised window is restored, then the loop starts
            // from armedAt, which the restore may have changed. Swapping these steps would start
            // the loop from outdated geometry.
            if (!d->loop) {
                d->restoreUnderPointer(e->globalPos());
                d->loop.reset(new CSizeMoveLoop(window, d->armedEdges, d->armedAt));
                enterSizeMove();
            }
            d->loop->moveTo(e->globalPos());
            return true;
        }
        // With a button held, a widget may be running a drag of its own, so its cursor is left
        // alone.
        if (e->buttons() == Qt::NoButton) {
            const QPoint p = d->nativePos(e);
            updateCursor(hitTest(p.x(), p.y()), e->globalPos());
        }
        return false;
    }
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton || d->armed)
            return false;
        const QPoint p = d->nativePos(e);
        const int code = hitTest(p.x(), p.y());
        // Client area and exempt widgets get their press as usual.
        if (code != HitCaption && !isSizingCode(code))
            return false;
        // Only notes the drag. Nothing moves and no signal is sent until the pointer does.
        d->armed = true;
        d->pressTaken = true;
        d->armedEdges = edgesOf(code);
        d->armedAt = e->globalPos();
        d->moveRequested = code == HitCaption;
        d->sizeRequested = code != HitCaption;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton || !d->armed)
            return false;
        // Saved before the reset: a release is withheld exactly when its press was, so widgets see
        // both or neither.
        const bool taken = d->pressTaken;
        d->armed = false;
        d->pressTaken = false;
        d->loop.reset();
        if (d->inSizeMoveLoop)
            exitSizeMove();
        // A click without movement never entered the loop, so its request is cleared here.
        d->moveRequested = false;
        d->sizeRequested = false;
        return taken;
    }
    case QEvent::MouseButtonDblClick: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton || d->dwmFrame)
            return false;
        const QPoint p = d->nativePos(e);
        if (hitTest(p.x(), p.y()) != HitCaption)
            return false;
        // A window without the maximise button keeps its size, yet the double click on its caption
        // is still swallowed.
        if (window->windowFlags() & Qt::WindowMaximizeButtonHint) {
            if (window->isMaximized())
                window->showNormal();
            else
                window->showMaximized();
        }
        return true;
    }
    default:
        return false;
    }
}

// Lets a widget start a move without knowing the integration, which is found as a direct child of
// the top-level window because its constructor makes that window its parent. Without one, nothing
// happens.
void startSystemMove(QWidget *widget)
{
    QWidget *window = widget ? widget->window() : nullptr;
    if (!window || !window->isVisible())
        return;
    if (auto *integration = window->findChild<CPlatformIntegration *>(QString(), Qt::FindDirectChildrenOnly))
        integration->startSystemMove();
}
