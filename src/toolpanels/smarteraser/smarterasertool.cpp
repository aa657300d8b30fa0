#include "toolpanels/smarteraser/smarterasertool.h"

#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cwidgettext.h"

#include <QVBoxLayout>

class SmartEraserTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
};

SmartEraserTool::SmartEraserTool(QWidget *parent)
    : AbstractTool(Enums::Tool::SmartEraser, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;
    header.layout->addStretch();
}

SmartEraserTool::~SmartEraserTool() = default;

void SmartEraserTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Умный ластик"));
}

QString SmartEraserTool::title() const
{
    return d->titleLabel->text();
}
