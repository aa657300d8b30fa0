#include "toolpanels/filters/filtertool.h"

#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cwidgettext.h"

#include <QList>
#include <QVBoxLayout>

class FilterTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
    QList<GraphicsObject *> presets;
};

FilterTool::FilterTool(QWidget *parent)
    : AbstractTool(Enums::Tool::Filters, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 0, QMargins(24, 0, 24, 16));
    d->titleLabel = header.label;
    header.layout->addStretch();
}

FilterTool::~FilterTool() = default;

void FilterTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Фильтры"));
}

QString FilterTool::title() const
{
    return d->titleLabel->text();
}

void FilterTool::addFilter(GraphicsObject *preset)
{
    d->presets.append(preset);
}
