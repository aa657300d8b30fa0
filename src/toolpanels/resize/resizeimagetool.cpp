#include "toolpanels/resize/resizeimagetool.h"

#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cwidgettext.h"

#include <QVBoxLayout>

class ResizeImageTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
};

ResizeImageTool::ResizeImageTool(QWidget *parent)
    : AbstractTool(Enums::Tool::Resize, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;
    header.layout->addStretch();
}

ResizeImageTool::~ResizeImageTool() = default;

void ResizeImageTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Изменить размер"));
}

QString ResizeImageTool::title() const
{
    return d->titleLabel->text();
}
