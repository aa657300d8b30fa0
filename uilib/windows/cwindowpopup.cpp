/*
 * Steers mouse input while a pop-up is open: each press is passed on to another widget, left
 * alone, or used to close the open pop-ups. A press handed to a grabber or an excluded widget
 * makes that widget the press owner, and later moves and releases follow it until its last button
 * is up. Showing the pop-up can take over a press already under way on the parent button, and
 * hiding it pays out the releases still owed. The owner and its button list in the private data
 * are the state these handlers share.
 */
#include "uilib/windows/cwindowpopup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cmath>

#include "uilib/helpers/recthelpers.h"
#include "uilib/services/csystemtools.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/windows/cplatformintegration.h"

class CWindowPopup::Private
{
public:
    // Entries turn null when their widget is destroyed, so a stale one matches nothing.
    bool isExcluded(const QWidget *w) const
    {
        for (const QPointer<QWidget> &p : excluded)
            if (p && p == w)
                return true;
        return false;
    }
    void record(QWidget *owner, Qt::MouseButton button)
    {
        pressOwner = owner;
        pressedButtons.append(button);
    }

    QList<QPointer<QWidget>> excluded;
    // Gets the moves and releases that follow a press; null when no press is being tracked or the
    // widget has died.
    QPointer<QWidget> pressOwner;
    QVector<Qt::MouseButton> pressedButtons;
};

namespace {

// A copy of the event at the receiver's own positions (it tests them against
// its rectangle); the receiver's verdict stands only when it accepted.
bool forward(QWidget *to, QMouseEvent *e)
{
    const QPointF global = e->screenPos();
    const QPointF local = global - QPointF(to->mapToGlobal(QPoint(0, 0)));
    const QPointF inWindow = global - QPointF(to->window()->mapToGlobal(QPoint(0, 0)));
    QMouseEvent mapped(e->type(), local, inWindow, global, e->button(), e->buttons(), e->modifiers(), e->source());
    mapped.setTimestamp(e->timestamp());
    // A new event starts out accepted, so without this reset a receiver that ignores it would seem
    // to have taken it.
    mapped.setAccepted(false);
    QCoreApplication::sendEvent(to, &mapped);
    if (!mapped.isAccepted())
        return false;
    e->accept();
    return true;
}

// Null when the pop-up itself holds the grab, as forwarding to itself would recurse without end.
QWidget *explicitGrabber(const QWidget *self)
{
    QWidget *grabber = QWidget::mouseGrabber();
    return grabber == self ? nullptr : grabber;
}

} // namespace

CWindowPopup::CWindowPopup(int styleType, int options, QWidget *parent, ShadowType shadowType, bool deferStyle)
    : CWindow(styleType, options | PopupWindow, parent, shadowType, true, QString()), d(new Private)
{
    setMouseTracking(true);
    // The base is always told to defer, so styling happens here at the earliest. The qualified
    // call runs no subclass override, whose members would not exist yet.
    if (!deferStyle)
        CWindow::applyStyle();
}

CWindowPopup::~CWindowPopup()
{
    delete d;
}

void CWindowPopup::addExcludedWidget(QWidget *widget)
{
    d->excluded.append(widget);
}

void CWindowPopup::removeExcludedWidget(QWidget *widget)
{
    for (int i = 0; i < d->excluded.size(); ++i) {
        if (d->excluded.at(i) == widget) {
            d->excluded.removeAt(i);
            return;
        }
    }
}

void CWindowPopup::closeAllPopups()
{
    // The bound ends the loop even if a pop-up refuses to close and stays the active one.
    for (int i = 0; i < 1024; ++i) {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        popup->close();
    }
}

void CWindowPopup::mousePressEvent(QMouseEvent *e)
{
    if (QWidget *grabber = explicitGrabber(this)) {
        if (forward(grabber, e)) {
            // The grabber is asked for again because handling the press may have changed or ended
            // the grab.
            d->record(QWidget::mouseGrabber(), e->button());
            return;
        }
    }
    CSystemTools *tools = CSystemTools::instance();
    QWidget *under = tools ? tools->widgetUnderCursor() : nullptr;
    if (!under) {
        // Outside every window of the application.
        closeAllPopups();
        return;
    }
    if (d->isExcluded(under)) {
        d->record(under, e->button());
        forward(under, e);
        return;
    }
    QWidget *top = under->window();
    // A press over this or another pop-up closes nothing, so a chain of them stays open.
    if (!top || qobject_cast<CWindowPopup *>(top))
        return;
    if (auto *window = qobject_cast<CWindow *>(top)) {
        const QPoint global = e->globalPos();
        QPoint device = global;
        if (QScreen *screen = screenAt(global)) {
            const QPoint origin = screen->geometry().topLeft();
            const double ratio = screen->devicePixelRatio();
            // Scales the offset within the screen, not the origin: with origin x 1920 and ratio
            // 1.5, global x 2020 gives 1920 + 100 * 1.5 = 2070.
            device = QPoint(int(std::lround(origin.x() + (global.x() - origin.x()) * ratio)),
                            int(std::lround(origin.y() + (global.y() - origin.y()) * ratio)));
        }
        CPlatformIntegration *integration = window->platformIntegration();
        if (integration && integration->hitTest(device.x(), device.y()) != CPlatformIntegration::HitClient) {
            // A press on another window's frame starts a native move or resize:
            // the pop-ups go once it is under way.
            QTimer::singleShot(0, this, &CWindowPopup::closeAllPopups);
            return;
        }
    }
    closeAllPopups();
}

void CWindowPopup::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (QWidget *grabber = explicitGrabber(this)) {
        if (forward(grabber, e))
            return;
    }
    CSystemTools *tools = CSystemTools::instance();
    QWidget *under = tools ? tools->widgetUnderCursor() : nullptr;
    if (under && d->isExcluded(under))
        forward(under, e);
}

void CWindowPopup::mouseMoveEvent(QMouseEvent *e)
{
    QWidget *target = d->pressOwner;
    // A tracked press outranks a grab, so a drag stays with the widget where it began.
    if (!target)
        target = explicitGrabber(this);
    if (target)
        forward(target, e);
    CWindow::mouseMoveEvent(e);
}

void CWindowPopup::mouseReleaseEvent(QMouseEvent *e)
{
    QPointer<QWidget> owner = d->pressOwner;
    if (!owner) {
        e->ignore();
        return;
    }
    d->pressedButtons.removeAll(e->button());
    // With left and right both held, releasing one keeps the owner for the other. The local copy
    // still delivers the final release after the field is cleared.
    if (d->pressedButtons.isEmpty())
        d->pressOwner = nullptr;
    forward(owner, e);
}

void CWindowPopup::keyPressEvent(QKeyEvent *e)
{
    if (e->matches(QKeySequence::Cancel)) {
        close();
        e->accept();
    }
    QWidget::keyPressEvent(e);
}

void CWindowPopup::showEvent(QShowEvent *e)
{
    // The release that ends the opening click belongs to the opener.
    if (auto *button = qobject_cast<CButton *>(parentWidget())) {
        if (button->isDown()) {
            d->pressOwner = button;
            if (QGuiApplication::mouseButtons() & Qt::LeftButton)
                d->pressedButtons.append(Qt::LeftButton);
        }
    }
    CWindow::showEvent(e);
}

void CWindowPopup::hideEvent(QHideEvent *e)
{
    CWindow::hideEvent(e);
    QPointer<QWidget> owner = d->pressOwner;
    // Cleared before any release is sent, so handlers that run meanwhile find no press in
    // progress.
    d->pressOwner = nullptr;
    if (!owner) {
        d->pressedButtons.clear();
        return;
    }
    // Never leave the opener stuck pressed.
    const QPoint global = QCursor::pos();
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    while (!d->pressedButtons.isEmpty()) {
        const Qt::MouseButton button = d->pressedButtons.takeLast();
        // A release handler may delete the owner, so it is checked on each round.
        if (!owner)
            break;
        QMouseEvent release(QEvent::MouseButtonRelease, owner->mapFromGlobal(global), global, button, buttons,
                            modifiers);
        QCoreApplication::sendEvent(owner, &release);
    }
    d->pressedButtons.clear();
}
