// Showing, placing, fading and the saved geometry of a frameless window.

#include "uilib/windows/cwindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "uilib/animation/canimationgeom.h"
#include "uilib/animation/canimationshow.h"
#include "uilib/application/capplicaiton.h"
#include "uilib/helpers/recthelpers.h"
#include "uilib/services/csystemtools.h"
#include "uilib/settings/csettingsstorage.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/windows/cborder.h"
#include "uilib/windows/cplatformintegration.h"
#include "uilib/windows/cwindow_p.h"

namespace {

// Null when there is no application object or it is not a CApplicaiton. Callers then carry on as
// if nothing had been saved.
CSettingsStorage *appSettings()
{
    auto *app = dynamic_cast<CApplicaiton *>(QCoreApplication::instance());
    return app ? app->settings() : nullptr;
}

// A window named "Tools" is stored under "Tools_Geometry". Windows with equal names share one
// entry, and an empty name would leave only the suffix, so callers rule that out first.
QString geometryKey(const QObject *window)
{
    return window->objectName() + QStringLiteral("_Geometry");
}

int themeMetric(int id, int fallback)
{
    const Cpalette *theme = CStyle::current();
    return theme ? theme->metric(id) : fallback;
}

Qt::Edge oppositeEdge(Qt::Edge edge)
{
    switch (edge) {
    case Qt::TopEdge: return Qt::BottomEdge;
    case Qt::LeftEdge: return Qt::RightEdge;
    case Qt::RightEdge: return Qt::LeftEdge;
    default: return Qt::TopEdge;
    }
}

// Compares against full screen areas, and a one-pixel overlap is enough for a window to count as
// on screen.
bool onAnyScreen(const QRect &rect)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        if (screen->geometry().intersects(rect))
            return true;
    }
    return false;
}

// The program's main window as the services know it.
QWidget *registeredMainWindow()
{
    CSystemTools *tools = CSystemTools::instance();
    return tools ? tools->mainWindow() : nullptr;
}

} // namespace

// The order is parent, sizing, show, placement, raise. Placement follows the show so that it works
// on the size the window really got. A null pointer or a widget that is not a CWindow is ignored.
void CWindow::showWindow(QWidget *window, ShowStrategy strategy)
{
    auto *w = qobject_cast<CWindow *>(window);
    if (!w)
        return;
    QWidget *parent = w->parentWidget();
    if (parent && strategy == CenteredOnParent) {
        // Only the minimized flag is cleared, so a parent that was also maximized comes back
        // maximized.
        if (parent->isMinimized())
            parent->setWindowState(parent->windowState() & ~Qt::WindowMinimized);
        if (!parent->isVisible()) {
            parent->show();
            parent->raise();
        }
    }
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);

    if (!w->isVisible()) {
        bool sizedHere = false;
        if (!(w->d->options & Resizable)) {
            // A parentless window whose height depends on its width gets its native window before
            // it is measured. Translucency has to be settled ahead of that creation.
            if (!w->testAttribute(Qt::WA_WState_Created) && !parent && w->hasHeightForWidth()) {
                w->updateTranslucency();
                w->createWinId();
            }
            // WA_Resized means someone has already chosen a size, and that size is kept.
            if (!w->testAttribute(Qt::WA_Resized)) {
                w->resize(preferredSize(w));
                sizedHere = true;
            }
        }
        // The visual is chosen when the native window is made.
        if (!w->testAttribute(Qt::WA_WState_Created))
            w->updateTranslucency();
        w->show();
        // Our own sizing is not an explicit one: the next show sizes again. Not
        // before this show, which would cut a window that was not resized
        // explicitly to two thirds of the screen.
        if (sizedHere)
            w->setAttribute(Qt::WA_Resized, false);
    }

    if (strategy != NoChange) {
        QRect r = w->geometry();
        // Raised to the minimum first, so the centre is worked out for a size the window can take.
        r.setWidth(qMax(r.width(), w->minimumWidth()));
        r.setHeight(qMax(r.height(), w->minimumHeight()));
        switch (strategy) {
        case CenteredOnParent:
            if (parent && parent->window()) {
                r.moveCenter(parent->window()->geometry().center());
            } else {
                const QList<QScreen *> screens = QGuiApplication::screens();
                CSettingsStorage *settings = appSettings();
                // The stored index may be out of date: 1 with a single screen left, or -1, falls
                // back to the primary screen. Without settings the first screen is used.
                const int index = settings ? settings->lastScreen() : 0;
                QScreen *screen = index >= 0 && index < screens.size() ? screens.at(index)
                                                                        : QGuiApplication::primaryScreen();
                if (screen)
                    r.moveCenter(screen->geometry().center());
            }
            break;
        case CursorPos:
            r.moveTopLeft(QCursor::pos());
            break;
        case CursorScreen: {
            QScreen *screen = screenAt(QCursor::pos());
            if (!screen)
                screen = QGuiApplication::primaryScreen();
            if (screen)
                r.moveCenter(screen->availableGeometry().center());
            break;
        }
        default:
            break;
        }
        if (r != w->geometry()) {
            r = fitToScreen(r, r, 1, 0);
            w->setGeometry(r);
        }
    }

    w->raise();
    // A window marked to show without activating is raised but does not take the focus.
    if (!w->testAttribute(Qt::WA_ShowWithoutActivating) && !w->isActiveWindow())
        w->activateWindow();
}

// Size hints are refreshed and then limited to the widget's minimum and maximum. A null widget
// gives an invalid size.
QSize CWindow::preferredSize(QWidget *widget)
{
    if (!widget)
        return QSize();
    const QList<QWidget *> descendants = widget->findChildren<QWidget *>();
    for (QWidget *child : descendants)
        child->updateGeometry();
    widget->updateGeometry();
    // Rendering once runs the pending layout work, so the hints are final.
    widget->grab(QRect(QPoint(0, 0), QSize(-1, -1)));

    const QSize hint = widget->sizeHint();
    // The minimum wins over the maximum. With a hint of 500 and limits of 200 to 400 the width is
    // 400, and the height is then asked for 400, not for 500.
    const int width = qMax(widget->minimumWidth(), qMin(widget->maximumWidth(), hint.width()));
    const int wanted = widget->hasHeightForWidth() ? widget->heightForWidth(width) : hint.height();
    const int height = qMax(widget->minimumHeight(), qMin(widget->maximumHeight(), wanted));
    return QSize(width, height);
}

// Keeps the size and uses the available area, which leaves out task bars and docks. A 400x300
// widget on a 1920x1040 area at the origin lands at (760, 370).
void CWindow::centerOnScreen(QWidget *widget, QScreen *screen)
{
    if (!widget)
        return;
    if (!screen)
        screen = widget->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect r = widget->geometry();
    r.moveCenter(screen->availableGeometry().center());
    widget->setGeometry(r);
}

// Tries the requested edge, then the opposite one if the result covers the anchor. The border is
// told which edge was used in the end.
void CWindow::placeAtRect(const QRect &anchor, Qt::Edge edge, Qt::Alignment alignment, bool animated,
                          QPoint gapAndOffset, int step)
{
    CBorder *b = d->integration->border();
    const QSize size = preferredSize(this);
    b->setAnchor(edge, alignment);

    auto place = [&](Qt::Edge side) {
        QRect r(pos(), size);
        r = placeBeside(anchor, r, side, int(alignment), gapAndOffset);
        return fitToScreen(anchor, r, step, 0);
    };
    QRect r = place(edge);
    // Fitting to the screen can push the window back over the anchor, for example when the anchor
    // lies close to the screen's edge.
    if (r.intersects(anchor)) {
        const Qt::Edge other = oppositeEdge(edge);
        const QRect flipped = place(other);
        if (flipped.intersects(anchor)) {
            // Neither side is free: the first placement stays, overlap included, and the border
            // drops its anchor.
            b->clearAnchor();
        } else {
            r = flipped;
            b->setAnchor(other, alignment);
        }
    }

    // A visible window glides to its new place whatever the animated argument says; that argument
    // only governs the fade of a hidden one.
    if (isVisible()) {
        animateGeometry(r, true, themeMetric(17, 150));
    } else {
        // Setting the geometry first marks the window as moved and resized, so the show that
        // follows does not size it again.
        setGeometry(r);
        setVisibleFaded(true, animated);
    }
}

void CWindow::animateGeometry(const QRect &target, bool animated, int duration, bool wait)
{
    // -1 asks for the theme's duration, or 150 without a theme. The animation object is made on
    // first use and then reused.
    if (duration == -1 && animated)
        duration = themeMetric(17, 150);
    if (!d->geometryAnimation)
        d->geometryAnimation = new CAnimationGeom(this);
    d->geometryAnimation->animateGeometry(target, animated, duration, wait);
}

// An explicit move counts only if it left the window somewhere other than referencePosition. Where
// this is true, the callers do not centre the window.
bool CWindow::isPlacedByOwner() const
{
    return testAttribute(Qt::WA_Moved) && pos() != d->referencePosition;
}

void CWindow::setVisibleFaded(bool visible, bool animated, int duration, bool wait)
{
    // Nearly transparent before the show, so the window does not flash at full opacity before the
    // fade starts. A window that is not hidden skips this and only has its opacity animated.
    if (visible && isHidden()) {
        setWindowOpacity(0.01);
        showWindow(this, parentWidget() && !isPlacedByOwner() ? CenteredOnParent : NoChange);
    }
    if (duration == -1 && animated)
        duration = themeMetric(16, 150);
    if (!d->opacityAnimation)
        d->opacityAnimation = new CAnimationShow(this);
    d->opacityAnimation->animateOpacity(visible ? 1.0 : 0.0, animated, duration, wait);
}

void CWindow::showAnimated()
{
    setVisibleFaded(true, true);
}

void CWindow::hideAnimated()
{
    setVisibleFaded(false, true);
}

bool CWindow::hasSavedGeometry() const
{
    if (objectName().isEmpty())
        return false;
    CSettingsStorage *settings = appSettings();
    return settings && settings->allKeys().contains(geometryKey(this), Qt::CaseSensitive);
}

QByteArray CWindow::savedGeometry() const
{
    if (objectName().isEmpty())
        return QByteArray();
    CSettingsStorage *settings = appSettings();
    return settings ? settings->value(geometryKey(this)).toByteArray() : QByteArray();
}

// Sets geometryRestored, which makes a later loadGeometry return at once.
void CWindow::restoreSavedGeometry()
{
    if (!hasSavedGeometry())
        return;
    // The saved bytes reveal their position only once applied, so the current geometry is kept for
    // going back.
    const QRect kept = geometry();
    d->geometryRestored = restoreGeometry(savedGeometry());
    if (d->geometryRestored && !onAnyScreen(geometry())) {
        // Dropping the entry keeps the same off-screen position from being tried again by
        // loadGeometry, which then uses the default.
        if (CSettingsStorage *settings = appSettings())
            settings->remove(geometryKey(this));
        setGeometry(kept);
        d->geometryRestored = false;
    }
}

void CWindow::placeOnParentScreen(QWidget *parent)
{
    QWidget *parentWindow = parent->window();
    QScreen *screen = parentWindow ? parentWindow->screen() : nullptr;
    if (!screen)
        return;
    d->referencePosition = parentWindow->pos();
    move(screen->geometry().topLeft());
}

// The default placement is only for a window not yet visible, so one already on screen does not
// jump.
void CWindow::loadGeometry()
{
    if (d->geometryRestored)
        return;
    const bool restored = hasSavedGeometry() && restoreGeometry(savedGeometry());
    if (!restored && !isVisible())
        applyDefaultGeometry();
}

void CWindow::applyDefaultGeometry()
{
    if (windowState() & Qt::WindowMaximized)
        return;
    if (!testAttribute(Qt::WA_Resized)) {
        adjustSize();
        // A minimum with either side zero counts as empty: 300x0 leads to the size hint. The
        // resize sets WA_Resized, so showWindow keeps this size.
        resize(minimumSize().isEmpty() ? sizeHint() : minimumSize());
    }
    if (isPlacedByOwner())
        return;
    centerOnScreen(this);
}

void CWindow::saveGeometry()
{
    CSettingsStorage *settings = appSettings();
    if (!settings)
        return;
    // The base class is named because this class's own saveGeometry hides it.
    if (!objectName().isEmpty())
        settings->setValue(geometryKey(this), QWidget::saveGeometry());
    // Only the main window records its screen, even when it has no name. showWindow reads the
    // index to centre windows without a parent.
    if (this == registeredMainWindow())
        settings->setLastScreen(int(QGuiApplication::screens().indexOf(screen())));
}
