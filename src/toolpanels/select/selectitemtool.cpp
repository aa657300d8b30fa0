#include "toolpanels/select/selectitemtool.h"

#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cwidgettext.h"

#include <QVBoxLayout>

class SelectItemTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
};

SelectItemTool::SelectItemTool(QWidget *parent)
    : AbstractTool(Enums::Tool::Select, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 0, QMargins(24, 0, 24, 16));
    d->titleLabel = header.label;
    header.layout->addStretch();
}

SelectItemTool::~SelectItemTool() = default;

void SelectItemTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Выбор объектов"));
}

QString SelectItemTool::title() const
{
    return QString();
}
