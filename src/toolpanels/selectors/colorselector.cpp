/*
 * Lets the user choose a colour from a palette, a pop-up dialog or a pipette and keeps the
 * controls on the same colour. All three sources end in pick(), which updates the row through
 * setColor() and then emits selected(). Code that only wants to show a colour calls setColor() or
 * setValue(), and no signal follows. Until addColor() is called there is no palette, and the
 * custom button is not made checkable.
 */
#include "toolpanels/selectors/colorselector.h"

#include "dialogs/color/colorbutton.h"
#include "dialogs/color/colordialog.h"
#include "dialogs/color/pipettedialog.h"
#include "pages/editor/sidebar.h"

#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/cwidgettext.h"

#include <QBoxLayout>

class ColorSelector::Private
{
public:
    CWidgetText *title = nullptr;
    CButton *pipetteButton = nullptr;
    QHBoxLayout *palette = nullptr;
    CButtonGroup *group = nullptr;
    ColorButton *custom = nullptr;
    ColorDialog *dialog = nullptr;
    PipetteDialog *pipette = nullptr;
    // The row's current colour, invalid until the first setColor() although the custom button
    // starts out transparent.
    QColor color;
    CWindow::ShowStrategy showStrategy = CWindow::NoChange;
};

ColorSelector::ColorSelector(Qt::Orientation orientation, QWidget *parent)
    : InterfaceSelector(parent)
    , d(new Private)
{
    d->title = new CWidgetText(1078, this);
    d->title->hide();
    d->pipetteButton = new CButton(1030, QStringLiteral(":/svg/colorpicker.svg"), this);
    d->group = new CButtonGroup(1032, this);
    // A colour from outside the palette must be able to leave the whole palette unchecked.
    d->group->setAllowNoneChecked(true);
    d->custom = new ColorButton(1034, this);
    d->custom->setColor(Qt::transparent);
    d->dialog = new ColorDialog(this);
    d->dialog->retranslate();
    d->pipette = new PipetteDialog(this);

    QBoxLayout *layout = orientation == Qt::Vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(this))
                                                     : new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(d->title);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(d->pipetteButton);
    d->palette = new QHBoxLayout;
    d->palette->setContentsMargins(0, 0, 0, 0);
    d->palette->setSpacing(4);
    row->addLayout(d->palette);
    row->addWidget(d->custom);
    layout->addLayout(row);

    connect(d->group, &CButtonGroup::toggled, this, [this](CButton *button, const QVariant &data) {
        // Unchecking the checked colour changes nothing else.
        if (button)
            pick(data.value<QColor>());
    });
    connect(d->pipetteButton, &CButton::clicked, d->pipette, &PipetteDialog::start);
    connect(d->pipette, &PipetteDialog::colorSelected, this, &ColorSelector::pick);
    connect(d->dialog, &ColorDialog::colorSelected, this, &ColorSelector::pick);
    connect(d->custom, &CButton::clicked, this, &ColorSelector::openDialog);
}

ColorSelector::~ColorSelector() = default;

void ColorSelector::setValue(const QVariant &value)
{
    setColor(value.value<QColor>());
}

void ColorSelector::setTitle(const QString &title)
{
    d->title->setText(title);
    d->title->show();
}

void ColorSelector::setColor(const QColor &color)
{
    const QVariant data = d->group->checkedData();
    if (!data.isValid() || data.value<QColor>() != color)
        d->group->setCheckedDataSilently(color);
    // Read after the group is updated: the custom button is checked exactly when no palette button
    // is.
    if (d->custom->isCheckable())
        d->custom->setCheckedSilently(!d->group->checkedButton());
    if (d->dialog->color() != color)
        d->dialog->setColor(color);
    d->custom->setColor(color);
    // The old colour must be taken before d->color is overwritten. Going from red to blue records
    // red and blue; setting blue again records blue twice.
    oldValue = QVariant::fromValue(d->color);
    newValue = QVariant::fromValue(color);
    d->color = color;
}

QColor ColorSelector::color() const
{
    return d->color;
}

void ColorSelector::addColor(const QColor &color)
{
    // The first palette colour makes the custom button checkable, so that it can stand for colours
    // outside the palette.
    if (!d->custom->isCheckable()) {
        d->custom->setCheckable(true);
        d->custom->setAlwaysClickable(true);
    }
    auto *button = new ColorButton(1032, this);
    d->group->registerButton(button, color);
    if (color == QColor(Qt::transparent))
        button->setIcon(QStringLiteral(":/svg/backgroundcolor/transparent.svg"));
    else
        button->setColor(color);
    d->palette->addWidget(button);
}

void ColorSelector::setSpacing(int spacing)
{
    d->palette->setSpacing(spacing);
    // The row already puts 4 pixels on either side of the palette, so the margins add only the
    // rest: a spacing of 7 gives 3 + 4 = 7 there too.
    d->palette->setContentsMargins(spacing - 4, 0, spacing - 4, 0);
}

void ColorSelector::setPipetteVisible(bool visible)
{
    d->pipetteButton->setVisible(visible);
}

void ColorSelector::setShowStrategy(CWindow::ShowStrategy strategy)
{
    d->showStrategy = strategy;
}

void ColorSelector::pick(const QColor &color)
{
    // State first, signal second: a slot that reads color(), oldValue or newValue finds the new
    // pair.
    setColor(color);
    emit selected(color);
}

void ColorSelector::openDialog()
{
    ColorDialog *dialog = d->dialog;
    if (d->showStrategy != CWindow::NoChange) {
        CWindow::showWindow(dialog, d->showStrategy);
        return;
    }
    if (dialog->isHidden())
        dialog->adjustSize();
    const QSize size = dialog->size();
    // Beside the side bar, whichever panel the row is on: left of it, a
    // little above its middle.
    QPoint target(0, 0);
    // For a dialog of 300 by 400 and a bar 900 high, the offset is x = -304 and y = (900 - 400 -
    // 64) / 2 = 218, which is 32 above the centred 250. Without a side bar the target stays at (0,
    // 0).
    if (QWidget *sideBar = SideBar::find())
        target = sideBar->mapToGlobal(QPoint(-size.width() - 4, (sideBar->height() - size.height() - 64) / 2));
    // Placed 16 pixels right of the target, so the animation has to bring it left into place.
    dialog->move(target + QPoint(16, 0));
    dialog->showAnimated();
    dialog->animateGeometry(QRect(target, size), true);
}
