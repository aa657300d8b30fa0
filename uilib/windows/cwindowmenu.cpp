/*
 * Runs a pop-up menu whose rows are ordinary widgets in a box layout. A child watcher reports rows
 * as they come and go, and the menu connects each according to its type: clicks on buttons and
 * lists close the open pop-ups, while sub-menu items are only listed. Entering a row starts a
 * timer, and when it fires the row under the cursor opens its sub-menu and the others close.
 * Scrolling, once enabled, moves the same layout into a scroll area and points the watcher there.
 */
#include "uilib/windows/cwindowmenu.h"

#include <QBoxLayout>
#include <QHash>
#include <QListView>
#include <QPointer>
#include <QTimer>
#include <QtWidgets/private/qwidget_p.h>

#include "uilib/services/csystemtools.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/watchers/canimationwheel.h"
#include "uilib/watchers/ceventchildren.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttonmenuitem.h"
#include "uilib/widgets/cscrollarea.h"

class CWindowMenu::Private
{
public:
    void hideSubMenus(const QWidget *except);
    void bringPendingRowIntoView(CWindowMenu *menu);

    CEventChildren *children = nullptr;
    QList<CButtonMenuItem *> subMenuItems;
    // Guarded, because the row may be deleted between the cursor entering it and the timer firing.
    QPointer<QWidget> enteredRow;
    QTimer *timer = nullptr;
    bool closeOnClick = true;
    QBoxLayout *layout = nullptr;
    // Null until enableScrolling; the scrolling methods do nothing before that.
    CScrollArea *scrollArea = nullptr;
    CWidgetBase *scrollContent = nullptr;
    // The row to reveal at the next show, set while the menu is hidden. A later request replaces
    // it.
    QPointer<QWidget> pendingVisibleRow;
    // Connections made for a row when it was added, by address.
    QHash<const QWidget *, QList<QMetaObject::Connection>> rowConnections;
};

// Null closes every open sub-menu; otherwise the given one stays open.
void CWindowMenu::Private::hideSubMenus(const QWidget *except)
{
    for (CButtonMenuItem *item : qAsConst(subMenuItems)) {
        CWindowMenu *menu = item->menu();
        if (menu && menu != except && menu->isVisible())
            item->hideMenu();
    }
}

void CWindowMenu::Private::bringPendingRowIntoView(CWindowMenu *menu)
{
    if (!scrollArea || !pendingVisibleRow)
        return;
    // The rows have their places only once the shown menu has been laid out:
    // the row is brought into view one turn later.
    QPointer<QWidget> row = pendingVisibleRow;
    // Both the native window change and the show event come here. Clearing the row lets the first
    // of them do the work and the second find nothing.
    pendingVisibleRow = nullptr;
    QPointer<CScrollArea> area = scrollArea;
    QTimer::singleShot(0, menu, [row, area] {
        if (row && area)
            area->QScrollArea::ensureWidgetVisible(row, 50, 50);
    });
}

// The base class is always told to defer its style, so that styling runs once, at the end of this
// constructor, and only if the caller did not defer it too.
CWindowMenu::CWindowMenu(int styleType, Qt::Orientation orientation, QWidget *parent, ShadowType shadowType,
                         bool deferStyle)
    : CWindowPopup(styleType, 0, parent, shadowType, true), d(new Private)
{
    d->children = new CEventChildren(CEventChildren::WatchAdded | CEventChildren::WatchRemoved
                                         | CEventChildren::WatchEnter,
                                     contentWidget(), this);
    if (orientation == Qt::Horizontal)
        d->layout = new QHBoxLayout(contentWidget());
    else
        d->layout = new QVBoxLayout(contentWidget());
    d->layout->setSpacing(0);
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->timer = new QTimer(this);
    d->timer->setSingleShot(true);

    connect(d->children, &CEventChildren::childWidgetAdded, this, [this](QWidget *row) {
        if (auto *item = qobject_cast<CButtonMenuItem *>(row)) {
            d->subMenuItems.append(item);
        } else if (auto *button = qobject_cast<CButton *>(row)) {
            const auto click = [this] {
                // The flag is read at the click, so setCloseOnClick also affects rows already
                // added.
                if (d->closeOnClick)
                    closeAllPopups();
            };
            // Only switching on closes the menu. When an exclusive group unchecks its old button,
            // that toggle is ignored.
            d->rowConnections[row] << connect(button, &CButton::clicked, this, click)
                                   << connect(button, &CButton::toggled, this, [this](bool checked) {
                                          if (checked && d->closeOnClick)
                                              closeAllPopups();
                                      });
        } else if (auto *list = qobject_cast<QListView *>(row)) {
            d->rowConnections[row] << connect(list, &QAbstractItemView::clicked, this, [this] {
                if (d->closeOnClick)
                    closeAllPopups();
            });
        }
    });
    connect(d->children, &CEventChildren::childWidgetRemoved, this, [this](QWidget *row) {
        // The row may be half destroyed: compared, never used.
        d->subMenuItems.removeAll(reinterpret_cast<CButtonMenuItem *>(row));
        // Taking the entry out also keeps a later row at the same address from inheriting it. A
        // row moved elsewhere no longer closes this menu.
        for (const QMetaObject::Connection &c : d->rowConnections.take(row))
            disconnect(c);
    });
    connect(d->children, &CEventChildren::childWidgetEntered, this, [this](QWidget *row) {
        d->enteredRow = row;
        // Starting again restarts the wait. With a delay of 200 ms, entering one row at 0 and
        // another at 150 fires once, at 350, for the second.
        d->timer->start();
    });
    connect(d->timer, &QTimer::timeout, this, [this] {
        QWidget *row = d->enteredRow;
        d->enteredRow = nullptr;
        if (!row)
            return;
        CSystemTools *tools = CSystemTools::instance();
        QWidget *under = tools ? tools->widgetUnderCursor() : nullptr;
        // The cursor may have moved on during the wait, so its position is checked again. If no
        // widget of the program is found under it, open sub-menus stay as they are.
        if (under == row) {
            auto *item = qobject_cast<CButtonMenuItem *>(row);
            // The row's own sub-menu is spared, so one that is already open is not closed just to
            // be shown again. A plain row closes them all.
            d->hideSubMenus(item ? item->menu() : nullptr);
            if (item)
                item->showMenu();
        } else if (under) {
            // Moving into an open sub-menu keeps it.
            d->hideSubMenus(under->window());
        }
    });
    connect(this, &CWidgetBase::hided, this, [this] { d->hideSubMenus(nullptr); });

    if (!deferStyle) {
        // The same two steps as applyStyle. Without a theme the delay stays at the timer's initial
        // 0.
        if (Cpalette *theme = CStyle::current())
            setSubMenuDelay(theme->metric(11));
        CWindow::applyStyle();
    }
}

CWindowMenu::CWindowMenu(Qt::Orientation orientation, QWidget *parent, ShadowType shadowType, bool deferStyle)
    : CWindowMenu(3, orientation, parent, shadowType, deferStyle)
{
}

CWindowMenu::~CWindowMenu()
{
    // Rows leave before the record goes; their removal must find it.
    disconnect(d->children, nullptr, this, nullptr);
    // These handlers read the record, and the base destructors still to run may remove rows or
    // hide the window after it is deleted.
    disconnect(this, &CWidgetBase::hided, this, nullptr);
    delete d;
}

// Makes no connections itself: the layout gives the row its new parent, and the watcher then sees
// it arrive. The menu's widgets own the row from here on.
void CWindowMenu::addWidget(QWidget *widget)
{
    d->layout->addWidget(widget, 0);
}

CButton *CWindowMenu::addButton(int styleType, const QString &iconPath)
{
    auto *button = new CButton(styleType, iconPath, nullptr, false);
    addWidget(button);
    return button;
}

CButtonMenuItem *CWindowMenu::addSubMenu(int styleType, Qt::Edge edge, Qt::Alignment alignment)
{
    auto *item = new CButtonMenuItem(styleType, 2, edge, alignment, this, false);
    addWidget(item);
    return item;
}

// Stays the same object after enableScrolling, so a pointer kept by the caller remains valid.
QBoxLayout *CWindowMenu::itemLayout() const
{
    return d->layout;
}

void CWindowMenu::setCloseOnClick(bool close)
{
    d->closeOnClick = close;
}

bool CWindowMenu::closeOnClick() const
{
    return d->closeOnClick;
}

// A value set here lasts until the next applyStyle, which puts the theme's delay back if there is
// a theme.
void CWindowMenu::setSubMenuDelay(int ms)
{
    d->timer->setInterval(ms);
}

int CWindowMenu::subMenuDelay() const
{
    return d->timer->interval();
}

// Works once; later calls are ignored, even with other orientations.
void CWindowMenu::enableScrolling(Qt::Orientations orientations, int scrollAreaStyleType)
{
    if (d->scrollArea)
        return;
    d->scrollContent = new CWidgetBase(this);
    // Switched before the layout moves, so that rows arriving in the new container are noticed.
    d->children->setWatchedObject(d->scrollContent);
    d->scrollContent->setFocusPolicy(Qt::NoFocus);
    d->scrollContent->setAutoFillBackground(false);
    // Qt has no public way to take a layout off its widget; the rows follow it.
    QWidget *content = contentWidget();
    QWidgetPrivate::get(content)->layout = nullptr;
    d->layout->setParent(nullptr);
    d->scrollContent->setLayout(d->layout);

    // Can be installed only because the old layout pointer was cleared: a widget that still has a
    // layout refuses another.
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    d->scrollArea = new CScrollArea(scrollAreaStyleType, this, false);
    column->addWidget(d->scrollArea);
    // The content needs its layout before this call, as QScrollArea requires. The scroll area owns
    // the content afterwards.
    d->scrollArea->setWidget(d->scrollContent);
    d->scrollArea->setAutoSizeEnabled(true);
    d->scrollContent->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (!orientations.testFlag(Qt::Horizontal))
        d->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (!orientations.testFlag(Qt::Vertical))
        d->scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Swapped only for purely horizontal scrolling; with both orientations the wheel keeps its
    // usual direction.
    d->scrollArea->animationWheel()->setOrientationSwapped(orientations == Qt::Horizontal);
}

CScrollArea *CWindowMenu::scrollArea() const
{
    return d->scrollArea;
}

// A visible menu scrolls at once, with a margin of 50 pixels. A hidden one has no final layout
// yet, so the row is remembered until it is shown.
void CWindowMenu::ensureItemVisible(QWidget *row)
{
    if (!d->scrollArea || !row)
        return;
    if (isVisible())
        d->scrollArea->QScrollArea::ensureWidgetVisible(row, 50, 50);
    else
        d->pendingVisibleRow = row;
}

void CWindowMenu::applyStyle()
{
    if (Cpalette *theme = CStyle::current())
        setSubMenuDelay(theme->metric(11));
    CWindow::applyStyle();
}

bool CWindowMenu::event(QEvent *e)
{
    if (e->type() == QEvent::WinIdChange)
        d->bringPendingRowIntoView(this);
    return CWindowPopup::event(e);
}

void CWindowMenu::showEvent(QShowEvent *e)
{
    d->bringPendingRowIntoView(this);
    CWindowPopup::showEvent(e);
}
