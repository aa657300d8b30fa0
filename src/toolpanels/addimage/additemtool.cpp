#include "toolpanels/addimage/additemtool.h"

#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cwidgettext.h"

#include <QVBoxLayout>

class AddItemTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
};

AddItemTool::AddItemTool(QWidget *parent)
    : AbstractTool(Enums::Tool::AddImage, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 16, QMargins(24, 0, 24, 16));
    d->titleLabel = header.label;
    header.layout->addStretch();
}

AddItemTool::~AddItemTool() = default;

void AddItemTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Добавить изображение"));
}

QString AddItemTool::title() const
{
    return QString();
}
