/*
 * Offers four shape buttons in one group under a caption and shows the shape it is given. The
 * group's toggled signal is connected straight to this class's own toggled, with no handler
 * between them. setValue() changes the buttons silently, and a value that is None or no shape type
 * at all leaves no button checked.
 */
#include "toolpanels/selectors/shapetypeselector.h"

#include "app/enums.h"

#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/cwidgettext.h"

#include <QBoxLayout>

class ShapeTypeSelector::Private
{
public:
    CWidgetText *title = nullptr;
    CButtonGroup *group = nullptr;
};

ShapeTypeSelector::ShapeTypeSelector(QWidget *parent)
    : InterfaceSelector(parent)
    , d(new Private)
{
    d->group = new CButtonGroup(1045, this);
    d->title = new CWidgetText(1078, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(d->title);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const struct { Enums::ShapeType type; const char *icon; } shapes[] = {
        {Enums::RectangleShape, ":/svg/drawtools/rect.svg"},
        {Enums::EllipseShape, ":/svg/drawtools/ellipse.svg"},
        {Enums::PolygonShape, ":/svg/drawtools/polygon.svg"},
        {Enums::StarShape, ":/svg/drawtools/star.svg"},
    };
    for (const auto &shape : shapes)
        row->addWidget(d->group->addButton(QVariant::fromValue(shape.type), QLatin1String(shape.icon)));
    layout->addLayout(row);

    connect(d->group, &CButtonGroup::toggled, this, &ShapeTypeSelector::toggled);
}

ShapeTypeSelector::~ShapeTypeSelector() = default;

void ShapeTypeSelector::setValue(const QVariant &value)
{
    // convert() changes the variant in place, so it works on a copy. A failed conversion counts as
    // None.
    QVariant converted = value;
    const bool ok = converted.convert(qMetaTypeId<Enums::ShapeType>());
    const auto shape = ok ? converted.value<Enums::ShapeType>() : Enums::None;
    if (shape != Enums::None) {
        // A shape without a button of its own leaves the buttons as they are.
        d->group->setCheckedDataSilently(QVariant::fromValue(shape));
    } else if (CButton *checked = d->group->checkedButton()) {
        // Unchecks the current button itself, since None has no button that could be checked in
        // its place.
        checked->setCheckedSilently(false);
    }
}

void ShapeTypeSelector::setTitle(const QString &title)
{
    d->title->setText(title);
}
