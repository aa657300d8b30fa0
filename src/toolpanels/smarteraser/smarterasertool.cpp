/*
 * Builds a panel with two mode buttons above three number selectors and shows just the selectors
 * of the chosen mode. The constructor sets the starting mode itself; after that, the group's
 * toggled signal brings the button's data to showMode. The captions come from retranslate, which
 * runs last in the constructor because it needs every widget to exist.
 */
#include "toolpanels/smarteraser/smarterasertool.h"

#include "toolpanels/panelinsets.h"
#include "toolpanels/paneltitle.h"
#include "toolpanels/selectors/intselector.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/cwidgettext.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

class SmartEraserTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
    CButtonGroup *modeGroup = nullptr;
    CButton *smartButton = nullptr;
    CButton *stampButton = nullptr;
    IntSelector *brushSize = nullptr;
    IntSelector *stampSize = nullptr;
    IntSelector *stampSoftness = nullptr;
};

SmartEraserTool::SmartEraserTool(QWidget *parent)
    : AbstractTool(Enums::Tool::SmartEraser, parent)
    , d(new Private)
{
    // Registered under its qualified name, so the type can be found by that string and carried by
    // queued connections.
    qRegisterMetaType<SmartEraserTool::EraserType>("SmartEraserTool::EraserType");
    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;

    d->modeGroup = new CButtonGroup(1045, this);
    d->smartButton = d->modeGroup->addButton(QVariant::fromValue(SmartEraserType),
                                             QStringLiteral(":/svg/smarterasertool/smart_eraser.svg"));
    d->stampButton = d->modeGroup->addButton(QVariant::fromValue(StampEraserType),
                                             QStringLiteral(":/svg/smarterasertool/stamp.svg"));
    QHBoxLayout *modes = insetRow(4);
    modes->addWidget(d->smartButton);
    modes->addWidget(d->stampButton);
    header.layout->addLayout(modes);

    d->brushSize = new IntSelector(this);
    d->stampSize = new IntSelector(this);
    d->stampSoftness = new IntSelector(this);
    d->stampSoftness->setMode(IntSelector::Percent);
    auto *selectors = new QVBoxLayout;
    selectors->setContentsMargins(20, 0, 20, 0);
    for (IntSelector *selector : {d->brushSize, d->stampSize, d->stampSoftness})
        selectors->addWidget(selector);
    header.layout->addLayout(selectors);
    header.layout->addStretch();

    // This check is made before the connection below, so no toggled signal reaches showMode yet.
    // The direct call that follows is what hides the stamp's selectors at the start.
    d->modeGroup->setCheckedData(QVariant::fromValue(SmartEraserType));
    showMode(QVariant::fromValue(SmartEraserType));
    connect(d->modeGroup, &CButtonGroup::toggled, this,
            [this](CButton *, const QVariant &mode) { showMode(mode); });
    retranslate();
}

SmartEraserTool::~SmartEraserTool() = default;

void SmartEraserTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Умный ластик"));
    d->smartButton->setText(QStringLiteral("Умный ластик"));
    d->stampButton->setText(QStringLiteral("Штамп"));
    d->brushSize->setTitle(QStringLiteral("Размер кисти"));
    d->stampSize->setTitle(QStringLiteral("Stamp size "));
    d->stampSoftness->setTitle(QStringLiteral("Мягкость штампа"));
}

// Read back from the label, so it is the text that retranslate last set.
QString SmartEraserTool::title() const
{
    return d->titleLabel->text();
}

void SmartEraserTool::showMode(const QVariant &mode)
{
    // A value of another kind counts as the smart eraser.
    int type = SmartEraserType;
    // The enum's own type is tried first, then anything that converts to int, so a plain 1 also
    // means the stamp. An invalid variant passes neither test and keeps the default above.
    if (mode.userType() == qMetaTypeId<EraserType>())
        type = mode.value<EraserType>();
    else if (mode.canConvert<int>())
        type = mode.toInt();
    // A number outside the two modes, such as 2, leaves the selectors as they were.
    if (type != SmartEraserType && type != StampEraserType)
        return;
    const bool stamp = type == StampEraserType;
    d->brushSize->setVisible(!stamp);
    d->stampSize->setVisible(stamp);
    d->stampSoftness->setVisible(stamp);
}
