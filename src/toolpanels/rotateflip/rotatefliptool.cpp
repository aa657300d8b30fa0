#include "toolpanels/rotateflip/rotatefliptool.h"

#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cwidgettext.h"

#include <QVBoxLayout>

class RotateFlipTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
};

RotateFlipTool::RotateFlipTool(QWidget *parent)
    : AbstractTool(Enums::Tool::Flip, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;
    header.layout->addStretch();
}

RotateFlipTool::~RotateFlipTool() = default;

void RotateFlipTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Поворот и отражение"));
}

QString RotateFlipTool::title() const
{
    return d->titleLabel->text();
}
