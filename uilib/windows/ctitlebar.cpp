/*
 * Builds the caption row and keeps its title in the middle of the bar by widening a spacer on the
 * shorter side. Button visibility follows from a bit mask and the window's state; updateButtons
 * applies both and ends in centerTitle, because hiding a button changes the space taken on the
 * right. A resize of either free area and a show of the bar also lead to centerTitle. Clicks act
 * directly on the window, whose state change then comes back through the event filter.
 */
#include "uilib/windows/ctitlebar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>

#include "uilib/helpers/layouthelpers.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgeticon.h"
#include "uilib/widgets/cwidgettext.h"

struct CTitleBar::Private
{
    int buttonMask = 0;
    // These pointers become null when a widget is deleted elsewhere, which is why the methods
    // check them before use.
    QPointer<QWidget> window;
    QPointer<QHBoxLayout> rowLayout;
    QPointer<CWidgetIcon> icon;
    QPointer<CWidgetText> title;
    QPointer<QWidget> leftArea;
    QPointer<QWidget> rightArea;
    QPointer<QHBoxLayout> leftAreaLayout;
    QPointer<QHBoxLayout> rightAreaLayout;
    QPointer<QWidget> leftSpacer;
    QPointer<QWidget> rightSpacer;
    QPointer<CButton> minimize;
    QPointer<CButton> restore;
    QPointer<CButton> maximize;
    QPointer<CButton> close;
};

namespace {

CButton *makeButton(int styleType, int iconId)
{
    const Cpalette *theme = CStyle::current();
    return new CButton(styleType, theme ? theme->iconPath(iconId) : QString(), nullptr, false);
}

QWidget *makeArea(QWidget *bar, QPointer<QHBoxLayout> &layout)
{
    auto *area = new QWidget(bar);
    // Maximum stops the area from growing beyond its content, and with zero margins an empty area
    // takes no width.
    area->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    return area;
}

bool isFull(const QWidget *window)
{
    return window && (window->isMaximized() || window->isFullScreen());
}

} // namespace

CTitleBar::CTitleBar(QWidget *window)
    : CPanel(-1, window, false), d(new Private)
{
    d->window = window;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // The base class may have installed a layout already, and a widget accepts only one. An
    // existing layout keeps its own margins and spacing.
    if (auto *existing = qobject_cast<QHBoxLayout *>(layout())) {
        d->rowLayout = existing;
    } else {
        d->rowLayout = new QHBoxLayout(this);
        d->rowLayout->setContentsMargins(0, 0, 0, 0);
        d->rowLayout->setSpacing(0);
    }

    d->icon = new CWidgetIcon(this);
    d->leftArea = makeArea(this, d->leftAreaLayout);
    d->leftSpacer = new QWidget(this);
    d->title = new CWidgetText(7, this);
    d->rightSpacer = new QWidget(this);
    d->rightArea = makeArea(this, d->rightAreaLayout);
    d->minimize = makeButton(22, 10);
    d->maximize = makeButton(23, 11);
    d->restore = makeButton(24, 12);
    d->close = makeButton(25, 13);

    d->rowLayout->addWidget(d->icon, 0);
    d->rowLayout->addWidget(d->leftArea, 1);
    d->rowLayout->addWidget(d->leftSpacer, 0);
    d->rowLayout->addWidget(d->title, 0);
    d->rowLayout->addWidget(d->rightSpacer, 0);
    d->rowLayout->addWidget(d->rightArea, 1);
    // addWidget also makes the bar the parent of each button, so they are deleted with it and can
    // be found among its children.
    for (CButton *b : {d->minimize.data(), d->maximize.data(), d->restore.data(), d->close.data()})
        d->rowLayout->addWidget(b, 0, Qt::AlignTop);

    d->icon->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    d->icon->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The title takes the width that the other items leave, and its alignment centres the text
    // within that.
    d->title->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    d->title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    // State changes are delivered to the window itself, not to its children, so the bar has to
    // watch it.
    if (window)
        window->installEventFilter(this);
    // An area is resized when the application adds or removes widgets there, which shifts the
    // balance around the title.
    d->leftArea->installEventFilter(this);
    d->rightArea->installEventFilter(this);

    // A modal window minimises the whole chain it belongs to; decided at
    // click time, as modality may change after construction.
    QObject::connect(d->minimize, &CButton::clicked, this, [this] {
        QWidget *w = d->window;
        if (!w)
            return;
        if (w->isModal())
            w = topLevelWindow(w);
        w->showMinimized();
    });
    QObject::connect(d->maximize, &CButton::clicked, this, [this] {
        if (d->window)
            d->window->showMaximized();
    });
    QObject::connect(d->restore, &CButton::clicked, this, [this] {
        if (d->window)
            d->window->showNormal();
    });
    QObject::connect(d->close, &CButton::clicked, this, [this] {
        if (d->window)
            d->window->close();
    });
}

CTitleBar::~CTitleBar() = default;

void CTitleBar::setButtons(int mask)
{
    d->buttonMask = mask;
    updateButtons();
}

CButton *CTitleBar::button(int kind) const
{
    switch (kind) {
    case 1: return d->minimize;
    case 2: return d->maximize;
    case 4: return d->close;
    default: return nullptr;
    }
}

CWidgetIcon *CTitleBar::iconWidget() const
{
    return d->icon;
}

CWidgetText *CTitleBar::titleLabel() const
{
    return d->title;
}

QHBoxLayout *CTitleBar::titleLayout() const
{
    return d->rowLayout;
}

QHBoxLayout *CTitleBar::secondaryLayout() const
{
    return d->rightAreaLayout;
}

void CTitleBar::updateTexts()
{
    if (d->minimize)
        d->minimize->setToolTip(QStringLiteral("Свернуть"));
    if (d->maximize)
        d->maximize->setToolTip(QStringLiteral("Развернуть на весь экран"));
    if (d->restore)
        d->restore->setToolTip(QStringLiteral("Восстановить размер окна"));
    if (d->close)
        d->close->setToolTip(QStringLiteral("Закрыть"));
}

// Only observes: false lets the watched widget handle its event as usual. Qt sends
// WindowStateChange after the state has changed, so updateButtons reads the new state.
bool CTitleBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && (watched == d->leftArea || watched == d->rightArea))
        centerTitle();
    else if (event->type() == QEvent::WindowStateChange && watched == d->window)
        updateButtons();
    return false;
}

void CTitleBar::showEvent(QShowEvent *event)
{
    // Not the base widget's: the bar does not announce its own visibility.
    QWidget::showEvent(event);
    // The bar counts as visible by now, so the check in centerTitle lets the call through.
    centerTitle();
}

void CTitleBar::updateButtons()
{
    // Maximise and restore share bit 2, and at most one of them shows. A mask of 7 on a maximised
    // window gives minimise, restore and close.
    const bool full = isFull(d->window);
    const int mask = d->buttonMask;
    if (d->minimize)
        d->minimize->setVisible(mask & 1);
    if (d->maximize)
        d->maximize->setVisible((mask & 2) && !full);
    if (d->restore)
        d->restore->setVisible((mask & 2) && full);
    if (d->close)
        d->close->setVisible(mask & 4);
    centerTitle();
}

void CTitleBar::centerTitle()
{
    // Before the first show the buttons still carry the default geometry of
    // unplaced widgets; their widths would blow the window up. showEvent
    // centres once they are laid out.
    if (!d->title || !d->leftSpacer || !d->rightSpacer || !isVisible())
        return;
    // A title that is not centred needs no balancing, so both spacers collapse.
    if (!(d->title->alignment() & Qt::AlignHCenter)) {
        d->leftSpacer->setFixedWidth(0);
        d->rightSpacer->setFixedWidth(0);
        return;
    }
    // Space taken before the title. An icon at x = 10 with a hint of 20 and an empty left area
    // give 30; against three 40-pixel buttons, 120 in all, the left spacer becomes 90 and the
    // right one 0.
    int lead = 0;
    if (d->icon)
        lead += d->icon->x() + d->icon->sizeHint().width();
    if (d->leftArea)
        lead += d->leftArea->sizeHint().width();
    lead = qMax(0, lead);
    const int trail = trailingWidth();
    // Neither sum includes a spacer, so a resize caused by these two lines leads back to the same
    // widths instead of a loop.
    d->leftSpacer->setFixedWidth(lead < trail ? trail - lead : 0);
    d->rightSpacer->setFixedWidth(lead > trail ? lead - trail : 0);
}

int CTitleBar::trailingWidth() const
{
    int sum = 0;
    for (QWidget *w : {static_cast<QWidget *>(d->minimize), static_cast<QWidget *>(d->maximize),
                       static_cast<QWidget *>(d->restore), static_cast<QWidget *>(d->close),
                       d->rightArea.data()}) {
        // isHidden looks at the widget's own setting, so the sum does not depend on whether a
        // parent is shown.
        if (!w || w->isHidden())
            continue;
        // A fixed widget's width is final, while others may currently be stretched or squeezed, so
        // their hint is taken.
        sum += w->sizePolicy().horizontalPolicy() != QSizePolicy::Fixed ? w->sizeHint().width()
                                                                         : w->width();
    }
    return qMax(0, sum);
}
