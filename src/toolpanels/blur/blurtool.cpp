#include "toolpanels/blur/blurtool.h"

#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cwidgettext.h"

#include <QVBoxLayout>

class BlurTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
};

BlurTool::BlurTool(QWidget *parent)
    : AbstractTool(Enums::Tool::Blur, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;
    header.layout->addStretch();
}

BlurTool::~BlurTool() = default;

void BlurTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Инструмент «Размытие»"));
}

QString BlurTool::title() const
{
    return d->titleLabel->text();
}
