/*
 * Ties a checkable button to the popup menu it creates and keeps the two in step in both
 * directions. In open mode 0 a toggle calls showMenu or hideMenu, while in every mode the menu's
 * own signals set the checked state silently. showMenu lets a subclass adjust or stop the opening
 * through updateMenuGeometry, then places the menu at the button's box with the stored offset.
 * That offset comes from applyStyle until setMenuOffset has been called.
 */
#include "uilib/widgets/cbuttonmenuitem.h"

#include <QBoxLayout>
#include <QEvent>

#include "uilib/helpers/layouthelpers.h"
#include "uilib/helpers/recthelpers.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/ccombobase.h"
#include "uilib/windows/cwindowmenu.h"

struct CButtonMenuItem::Private
{
    CWindowMenu *menu = nullptr;
    int openMode = 0;
    Qt::Edge edge = Qt::BottomEdge;
    Qt::Alignment alignment = Qt::AlignLeft;
    // Set by setMenuOffset and not cleared again, so applyStyle keeps the caller's offset when the
    // style is applied later.
    bool explicitOffset = false;
    QPoint offset;
};

// The base is told to defer its style: a virtual call made in its constructor could not reach this
// class's applyStyle, and d does not exist yet.
CButtonMenuItem::CButtonMenuItem(int styleType, int openMode, Qt::Edge edge, Qt::Alignment alignment,
                                 QWidget *parent, bool deferStyle)
    : CButton(styleType, parent, true), d(new Private)
{
    d->openMode = openMode;
    d->edge = edge;
    d->alignment = alignment;
    setCheckable(true);
    d->menu = new CWindowMenu(Qt::Vertical, this, CWindow::Custom_D2D_Compatible, false);
    d->menu->addExcludedWidget(this);
    if (openMode == 0) {
        connect(this, &CButton::toggled, this, [this](bool checked) {
            if (checked)
                showMenu();
            else
                hideMenu();
        });
    }
    // The menu can also open by hover and close by itself, so the checked state follows the menu's
    // signals and not only the toggles.
    connect(d->menu, &CWidgetBase::showed, this, [this] { setCheckedSilently(true); });
    connect(d->menu, &CWidgetBase::hided, this, [this] {
        setCheckedSilently(false);
        menuHidden();
    });
    // A menu must not stay open beside a button that has been hidden.
    connect(this, &CWidgetBase::hided, this, &CButtonMenuItem::hideMenu);
    if (!deferStyle)
        applyStyle();
}

CButtonMenuItem::~CButtonMenuItem()
{
    // The menu goes with the other children; it must not call back into a half-gone item.
    disconnect(d->menu, nullptr, this, nullptr);
    delete d;
}

void CButtonMenuItem::updateMenuGeometry(bool *)
{
}

void CButtonMenuItem::menuHidden()
{
}

CWindowMenu *CButtonMenuItem::menu() const
{
    return d->menu;
}

int CButtonMenuItem::openMode() const
{
    return d->openMode;
}

void CButtonMenuItem::setMenuOffset(int x, int y)
{
    d->offset = QPoint(x, y);
    d->explicitOffset = true;
}

QPoint CButtonMenuItem::menuOffset() const
{
    return d->offset;
}

void CButtonMenuItem::showMenu()
{
    // An open menu is not placed a second time, which also ends the round trip when a toggle and
    // the menu's signal meet.
    if (d->menu->isVisible() || !isVisible() || !isEnabled())
        return;
    bool proceed = true;
    updateMenuGeometry(&proceed);
    if (!proceed)
        return;
    // The visible box of the button, without its margins.
    const QRect anchor = globalRect(this) - margins();
    d->menu->placeAtRect(anchor, d->edge, d->alignment, true, d->offset, 1);
}

void CButtonMenuItem::hideMenu()
{
    if (d->menu->isVisible())
        d->menu->close();
}

void CButtonMenuItem::clearMenu()
{
    if (isVisible() && d->menu->isVisible())
        d->menu->close();
    clearLayout(d->menu->itemLayout());
}

void CButtonMenuItem::applyStyle()
{
    if (!d->explicitOffset) {
        if (Cpalette *theme = CStyle::current()) {
            // Combos take both offsets from a theme size; other items derive them from one metric,
            // so a metric of 6 gives (-6, 6): 6 pixels of overlap and a shift of 6 along the edge.
            if (qobject_cast<CComboBase *>(this)) {
                const QSize s = theme->size(1);
                d->offset = QPoint(s.width(), s.height());
            } else {
                const int m = theme->metric(10);
                d->offset = QPoint(-m, m);
            }
        }
    }
    CButton::applyStyle();
}

bool CButtonMenuItem::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Such items never toggle or click by themselves.
        if (d->openMode == 1 || d->openMode == 2) {
            e->accept();
            return true;
        }
        break;
    case QEvent::Enter:
        // The event still goes on to CButton afterwards, so the base sees the pointer enter as
        // usual.
        if (d->openMode == 1)
            showMenu();
        break;
    default:
        break;
    }
    return CButton::event(e);
}
