/*
 * Shows three size buttons under a caption and reports the one the user checks as an
 * Enums::ArrowType in a QVariant. Values set from code go through the group's silent setter, so
 * they do not come back as valueChanged().
 */
#include "toolpanels/selectors/arrowsizeselector.h"

#include "app/enums.h"

#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/cwidgettext.h"

#include <QBoxLayout>

class ArrowSizeSelector::Private
{
public:
    CWidgetText *title = nullptr;
    CButtonGroup *group = nullptr;
};

ArrowSizeSelector::ArrowSizeSelector(QWidget *parent)
    : InterfaceSelector(parent)
    , d(new Private)
{
    d->title = new CWidgetText(1078, this);
    d->group = new CButtonGroup(1042, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(d->title);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const struct { Enums::ArrowType type; const char *icon; } sizes[] = {
        {Enums::Small, ":/svg/size/width_1.svg"},
        {Enums::Medium, ":/svg/size/width_5.svg"},
        {Enums::Big, ":/svg/size/width_11.svg"},
    };
    for (const auto &size : sizes)
        row->addWidget(d->group->addButton(QVariant::fromValue(size.type), QLatin1String(size.icon)));
    layout->addLayout(row);

    // The row starts with a size chosen, before anyone calls setValue().
    d->group->setCheckedDataSilently(QVariant::fromValue(Enums::Small));
    connect(d->group, &CButtonGroup::toggled, this, [this](CButton *button, const QVariant &data) {
        // A null button means that no button was checked, and that is not a size to report.
        if (button)
            emit valueChanged(data);
    });
}

ArrowSizeSelector::~ArrowSizeSelector() = default;

void ArrowSizeSelector::setValue(const QVariant &value)
{
    d->group->setCheckedDataSilently(value);
}

void ArrowSizeSelector::setTitle(const QString &title)
{
    d->title->setText(title);
}
