#include "toolpanels/collage/collagetool.h"

#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cwidgettext.h"

#include <QVBoxLayout>

class CollageTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
};

CollageTool::CollageTool(QWidget *parent)
    : AbstractTool(Enums::Tool::CollageMaker, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;
    header.layout->addStretch();
}

CollageTool::~CollageTool() = default;

void CollageTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Конструктор коллажей"));
}

QString CollageTool::title() const
{
    return d->titleLabel->text();
}
