/*
 * Makes a set of buttons exclusive and ties a QVariant to each of them. registerButton() makes a
 * button checkable, stores its value as a property and links it back to the group. A button that
 * becomes checked reports to onButtonToggled(), which unchecks the others, emits the group's
 * toggled() and moves the selection bar. After CButton::setChecked() that report comes from the
 * event loop, so until then two buttons can be checked and checkedButton() returns the one
 * registered first.
 */
#include "uilib/widgets/cbuttongroup.h"

#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/ctabsbuttons.h"

namespace {

const char kUserDataProperty[] = "__kesh_button_group_btn_user_data";

} // namespace

class CButtonGroup::Private
{
public:
    QList<QPointer<CButton>> buttons;
    // The same buttons by address: a widget announces its destruction while
    // QPointer still points at it, and only as a QObject may it be named then.
    QList<const QObject *> addresses;
    int styleType = -1;
    bool allowNoneChecked = false;
    // True while onButtonToggled() unchecks the others: their setCheckedSilently() calls come
    // straight back to it and must be dropped.
    bool busy = false;
    QPointer<CTabsButtons> selectionBar;
};

CButtonGroup::CButtonGroup(int styleType, QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    d->styleType = styleType;
}

CButtonGroup::~CButtonGroup()
{
    delete d;
}

CButton *CButtonGroup::registerButton(CButton *button, const QVariant &userData)
{
    if (!button)
        return nullptr;
    // A second registration returns here, so the button keeps its first user data.
    if (d->buttons.contains(button))
        return button;
    button->setCheckable(true);
    button->setButtonGroup(this);
    button->setStickyChecked(!d->allowNoneChecked);
    button->setProperty(kUserDataProperty, userData);
    // Both lists grow and shrink together, since an index found in addresses is used to remove
    // from buttons.
    d->buttons.append(button);
    d->addresses.append(button);
    connect(button, &QObject::destroyed, this, [this](QObject *dead) {
        const int index = d->addresses.indexOf(dead);
        if (index >= 0) {
            d->addresses.removeAt(index);
            d->buttons.removeAt(index);
        }
    });
    return button;
}

CButton *CButtonGroup::addButton(const QVariant &userData, const QString &iconPath)
{
    // The button has no parent and the group holds it weakly, so the caller must take ownership.
    return registerButton(new CButton(d->styleType, iconPath, nullptr, false), userData);
}

QList<QPointer<CButton>> CButtonGroup::buttons() const
{
    return d->buttons;
}

CButton *CButtonGroup::buttonByData(const QVariant &data) const
{
    for (const QPointer<CButton> &button : d->buttons) {
        if (button && button->property(kUserDataProperty) == data)
            return button;
    }
    return nullptr;
}

CButton *CButtonGroup::checkedButton() const
{
    for (const QPointer<CButton> &button : d->buttons) {
        if (button && button->isChecked())
            return button;
    }
    return nullptr;
}

QVariant CButtonGroup::checkedData() const
{
    CButton *button = checkedButton();
    return button ? button->property(kUserDataProperty) : QVariant();
}

void CButtonGroup::checkOnly(CButton *target)
{
    const QList<QPointer<CButton>> buttons = d->buttons;
    for (const QPointer<CButton> &button : buttons) {
        if (button)
            button->setCheckedSilently(button == target);
    }
}

bool CButtonGroup::setCheckedData(const QVariant &data)
{
    CButton *target = buttonByData(data);
    // Unknown data is refused, except that a group allowing none checked treats it as a request to
    // clear the selection.
    if (!target && !d->allowNoneChecked)
        return false;
    // The silent path changes the buttons before returning; setChecked() leaves unchecking the
    // others to the posted onButtonToggled().
    if (signalsBlocked()) {
        checkOnly(target);
    } else if (target) {
        target->setChecked(true);
    } else if (CButton *checked = checkedButton()) {
        checked->setChecked(false);
    }
    return true;
}

bool CButtonGroup::setCheckedDataSilently(const QVariant &data)
{
    const QSignalBlocker blocker(this);
    return setCheckedData(data);
}

void CButtonGroup::uncheckAllSilently()
{
    // Not through the data: a button may carry the empty value itself.
    if (!d->allowNoneChecked)
        return;
    const QSignalBlocker blocker(this);
    checkOnly(nullptr);
}

void CButtonGroup::setAllowNoneChecked(bool allow)
{
    d->allowNoneChecked = allow;
    for (const QPointer<CButton> &button : qAsConst(d->buttons)) {
        if (button)
            button->setStickyChecked(!allow);
    }
}

void CButtonGroup::setSelectionBar(CTabsButtons *bar)
{
    if (bar == d->selectionBar)
        return;
    d->selectionBar = bar;
    if (bar)
        bar->updateBar(false);
}

void CButtonGroup::onButtonToggled(CButton *button, bool checked, bool silent)
{
    if (d->busy)
        return;
    if (checked) {
        d->busy = true;
        // Switching from A to B thus emits one toggled() for B, as A is unchecked silently.
        checkOnly(button);
        d->busy = false;
        if (!signalsBlocked() && !silent)
            emit toggled(button, button->property(kUserDataProperty));
        if (d->selectionBar)
            d->selectionBar->updateBar(true);
    } else if (!signalsBlocked() && !silent) {
        emit toggled(nullptr, QVariant());
    }
}
