#include "toolpanels/background/backgroundtool.h"

#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cwidgettext.h"

#include <QVBoxLayout>

class BackgroundTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
};

BackgroundTool::BackgroundTool(QWidget *parent)
    : AbstractTool(Enums::Tool::BackgroundChange, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;
    header.layout->addStretch();
}

BackgroundTool::~BackgroundTool() = default;

void BackgroundTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Изменение фона"));
}

QString BackgroundTool::title() const
{
    return d->titleLabel->text();
}
