#include "toolpanels/retouch/retouchtool.h"

#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cwidgettext.h"

#include <QVBoxLayout>

class RetouchTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
};

RetouchTool::RetouchTool(QWidget *parent)
    : AbstractTool(Enums::Tool::Retouching, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;
    header.layout->addStretch();
}

RetouchTool::~RetouchTool() = default;

void RetouchTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Ретушь"));
}

QString RetouchTool::title() const
{
    return d->titleLabel->text();
}
