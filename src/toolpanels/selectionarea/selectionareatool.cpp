#include "toolpanels/selectionarea/selectionareatool.h"

#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cwidgettext.h"

#include <QVBoxLayout>

class SelectionAreaTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
};

SelectionAreaTool::SelectionAreaTool(QWidget *parent)
    : AbstractTool(Enums::Tool::SelectionArea, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;
    header.layout->addStretch();
}

SelectionAreaTool::~SelectionAreaTool() = default;

void SelectionAreaTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Инструмент «Область»"));
}

QString SelectionAreaTool::title() const
{
    return d->titleLabel->text();
}
