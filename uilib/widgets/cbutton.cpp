/*
 * Implements a push and toggle button that handles the mouse in event() and keeps its state in
 * Private. Presses, moves and releases change pressed, down and hovered, and updateAnimation()
 * combines these with the enabled, checked and blocked flags into the state of the animation
 * object, which paint() hands to the panel and content drawing. A release over the button calls
 * setChecked(), posts clicked(), or does both. setChecked() changes the state at once but posts
 * the signal and the notice to the group, while setCheckedSilently() tells the group directly and
 * emits nothing.
 */
#include "uilib/widgets/cbutton.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

#include "uilib/animation/canimationwidget.h"
#include "uilib/icons/cicon.h"
#include "uilib/paint/cpainter.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/cbuttongroup.h"

class CButton::Private
{
public:
    // A value of (-1, -1) marks a hint that is not computed yet; sizeHint() fills it on demand and
    // sizeHintChanged() resets it.
    QSize sizeHint = QSize(-1, -1);
    QSize minimumSizeHint = QSize(-1, -1);
    bool checkable = false;
    bool stickyChecked = false;
    bool alwaysClickable = false;
    bool checked = false;
    // A left press that began here, kept until a release or another press; down is what shows and
    // follows the cursor. Dragging out gives pressed true and down false, and dragging back makes
    // both true again, unless keepPressed leaves down as it is.
    bool pressed = false;
    bool down = false;
    bool hovered = false;
    bool keepPressed = false;
    bool ignoreMouse = false;
    bool windowBlocked = false;
    CAnimationWidget *animation = nullptr;
    QPointer<CButtonGroup> group;
};

CButton::CButton(int styleType, const QString &iconPath, QWidget *parent, bool deferStyle)
    : CWidgetBase(parent)
    , CButtonDraw(this)
    , CDrawable(styleType)
    , d(new Private)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setIcon(iconPath);

    applyThemeTextDefaults();

    d->animation = new CAnimationWidget(0, this);
    d->animation->setWidget(this);

    setMinimumSize(0, 0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!deferStyle)
        setupStyle();
}

CButton::CButton(int styleType, QWidget *parent, bool deferStyle)
    : CButton(styleType, QString(), parent, deferStyle)
{
}

CButton::CButton(QWidget *parent)
    : CButton(10, QString(), parent, false)
{
}

CButton::~CButton()
{
    delete d;
    d = nullptr;
}

void CButton::setupStyle()
{
    if (!isStyled())
        return;
    if (Cpalette *theme = CStyle::current()) {
        CIcon *current = icon();
        theme->setupButton(this, styleType(), current && current->isValid() ? current->path() : QString());
    }
}

void CButton::applyStyle()
{
    setupStyle();
}

void CButton::setCheckable(bool checkable)
{
    if (checkable == d->checkable)
        return;
    d->checkable = checkable;
    if (!checkable) {
        // Dropped without toggled() and without telling the group.
        d->checked = false;
        updateAnimation();
    }
    update();
}

bool CButton::isCheckable() const
{
    return d->checkable;
}

void CButton::setChecked(bool checked)
{
    if (!d->checkable || checked == d->checked)
        return;
    d->checked = checked;
    updateAnimation();
    update();
    // Sampled now, because a QSignalBlocker in the caller is gone by the time the posted call
    // runs. The value is captured too, so setChecked(true) followed by setChecked(false) reports
    // both values, not the last one twice.
    const bool blocked = signalsBlocked();
    QTimer::singleShot(0, this, [this, checked, blocked] {
        QPointer<CButton> self(this);
        if (!blocked)
            emit toggled(checked);
        // A slot of toggled() may delete this button, and d with it, so self is tested before d is
        // touched.
        if (self && d->group)
            d->group->onButtonToggled(this, checked, blocked);
    });
}

void CButton::setCheckedSilently(bool checked)
{
    if (!d->checkable || checked == d->checked)
        return;
    d->checked = checked;
    updateAnimation();
    update();
    // Told at once with silent set, so when this button becomes checked the group unchecks the
    // others before the call returns.
    if (d->group)
        d->group->onButtonToggled(this, checked, true);
}

bool CButton::isChecked() const
{
    return d->checkable && d->checked;
}

void CButton::setStickyChecked(bool sticky)
{
    d->stickyChecked = sticky;
}

void CButton::setAlwaysClickable(bool always)
{
    d->alwaysClickable = always;
}

void CButton::setIgnoreMouse(bool ignore)
{
    d->ignoreMouse = ignore;
}

void CButton::setKeepPressed(bool keep)
{
    if (keep == d->keepPressed)
        return;
    d->keepPressed = keep;
    updateAnimation();
}

bool CButton::isDown() const
{
    return d->down;
}

bool CButton::isHovered() const
{
    return d->hovered;
}

void CButton::setButtonGroup(CButtonGroup *group)
{
    // Stores the back link only; CButtonGroup::registerButton() also lists the button and makes it
    // checkable, so join a group through that.
    d->group = group;
}

CAnimationWidget *CButton::animation() const
{
    return d->animation;
}

QSize CButton::sizeHint() const
{
    if (d->sizeHint == QSize(-1, -1))
        d->sizeHint = CButtonDraw::sizeHint();
    return d->sizeHint;
}

QSize CButton::minimumSizeHint() const
{
    if (d->minimumSizeHint == QSize(-1, -1))
        d->minimumSizeHint = CButtonDraw::minimumSizeHint();
    return d->minimumSizeHint;
}

bool CButton::hasHeightForWidth() const
{
    return QWidget::hasHeightForWidth();
}

int CButton::heightForWidth(int width) const
{
    return QWidget::heightForWidth(width);
}

void CButton::sizeHintChanged(const QVariant &)
{
    // Called from the painter's constructor-time setters before d exists.
    if (!d)
        return;
    d->sizeHint = d->minimumSizeHint = QSize(-1, -1);
    updateGeometry();
}

void CButton::updateAnimation()
{
    if (!d || !d->animation)
        return;
    // A button that is not visible takes its new state without animation.
    const bool animate = isVisible();
    const bool enabled = isEnabled();
    d->animation->setDisabled(!enabled, animate);
    d->animation->setChecked(d->checked, animate);
    bool hover = false;
    bool press = false;
    if (!enabled || d->windowBlocked) {
        hover = press = false;
    } else if (d->keepPressed && d->down) {
        // Shown as pressed even with the cursor outside. In the branch below, down without hovered
        // shows neither hover nor press.
        hover = press = true;
    } else {
        hover = d->hovered;
        press = d->hovered && d->down;
    }
    d->animation->setHovered(hover, animate);
    d->animation->setPressed(press, animate);
}

void CButton::setHoveredState(bool hovered)
{
    if (hovered == d->hovered)
        return;
    d->hovered = hovered;
    updateAnimation();
    if (hovered)
        emit this->hovered();
    else
        emit leaved();
}

bool CButton::handlePress(QMouseEvent *e)
{
    if (!isEnabled() || (d->checkable && d->checked && d->stickyChecked && !d->alwaysClickable)) {
        d->pressed = false;
    } else {
        // Left must be the only button held. Pressing right while left is down makes buttons()
        // hold both, so pressed and down turn false and the later release gives no click.
        d->pressed = e->button() == Qt::LeftButton && e->buttons() == Qt::LeftButton;
        if (d->pressed != d->down) {
            d->down = d->pressed;
            updateAnimation();
        }
    }
    // An enabled button consumes the press even when it is sticky and checked. A disabled one
    // hands a plain press to the base class but swallows a double click.
    if (isEnabled() || e->type() == QEvent::MouseButtonDblClick) {
        e->accept();
        return true;
    }
    e->ignore();
    return CWidgetBase::event(e);
}

bool CButton::handleRelease(QMouseEvent *e)
{
    d->down = false;
    bool toggle = false;
    bool click = false;
    if (d->pressed && d->hovered) {
        if (!d->checkable) {
            click = true;
        } else {
            // A checked sticky button yields toggle = !(true && true) = false, and click is true
            // only with alwaysClickable; an unchecked one with alwaysClickable yields both.
            toggle = !(d->checked && d->stickyChecked);
            click = d->alwaysClickable;
        }
    }
    d->pressed = false;
    if (toggle)
        setChecked(!d->checked);
    // With this as the context, the posted signal is dropped if the button is destroyed first.
    if (click)
        QTimer::singleShot(0, this, [this] { emit clicked(); });
    updateAnimation();
    e->accept();
    return true;
}

bool CButton::handleMove(QMouseEvent *e)
{
    if (isEnabled() && d->pressed && !d->keepPressed) {
        // Qt sends enter and leave only after the move that caused them, so
        // underMouse() would still tell where the previous move was.
        setHoveredState(QWidget::rect().contains(e->pos()));
        if (d->down != d->hovered) {
            d->down = d->hovered;
            updateAnimation();
        }
        e->accept();
        return true;
    }
    return CWidgetBase::event(e);
}

bool CButton::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(e);
        if (d->ignoreMouse) {
            e->ignore();
            return CWidgetBase::event(e);
        }
        if (e->type() == QEvent::MouseButtonRelease)
            return handleRelease(me);
        if (e->type() == QEvent::MouseMove)
            return handleMove(me);
        return handlePress(me);
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::EnabledChange:
        updateAnimation();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        setHoveredState(underMouse());
        break;
    case QEvent::Hide:
        // Hover is cleared without asking underMouse(), so an earlier hovered() gets its leaved()
        // although the cursor did not move.
        if (d->hovered) {
            d->hovered = false;
            updateAnimation();
            emit leaved();
        }
        break;
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
        invalidateLayout();
        break;
    case QEvent::WindowBlocked:
        if (!d->windowBlocked) {
            d->windowBlocked = true;
            // The release runs through handleRelease(), so a press that is still hovered completes
            // as a click or toggle. windowBlocked is already set, so the animation update there
            // shows neither hover nor press.
            if (d->down) {
                // The modal window takes the mouse: finish the press now.
                QMouseEvent release(QEvent::MouseButtonRelease, mapFromGlobal(QCursor::pos()), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(this, &release);
            }
            updateAnimation();
        }
        break;
    case QEvent::WindowUnblocked:
        if (d->windowBlocked) {
            d->windowBlocked = false;
            updateAnimation();
        }
        break;
    case QEvent::ToolTip:
        // The full text stands in as the tooltip only when it is cut off and the button has no
        // tooltip of its own.
        if (isTextElided() && toolTip().isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), text(), this);
            e->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return CWidgetBase::event(e);
}

void CButton::mousePressEvent(QMouseEvent *e)
{
    if (d->ignoreMouse)
        e->ignore();
    else
        e->accept();
}

void CButton::mouseMoveEvent(QMouseEvent *e)
{
    if (d->down)
        e->accept();
    else
        e->ignore();
}

void CButton::enterEvent(QEvent *e)
{
    QWidget::enterEvent(e);
    // Entering with a button held that was pressed elsewhere is not a hover; coming back in a drag
    // that began here is.
    setHoveredState(d->pressed || QGuiApplication::mouseButtons() == Qt::NoButton);
}

void CButton::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    setHoveredState(underMouse());
}

void CButton::paintEvent(QPaintEvent *)
{
    CPainter painter(this);
    paint(painter);
}

void CButton::paint(CPainter &painter)
{
    QPainter *p = painter.painter();
    // Saved so that a subclass drawing afterwards gets the painter state it had before.
    p->save();
    CPanelDraw::paintAnimated(&painter, d->animation);
    CButtonDraw::paint(&painter, d->animation);
    p->restore();
}

void CButton::resizeEvent(QResizeEvent *e)
{
    setSize(size());
    CWidgetBase::resizeEvent(e);
}
