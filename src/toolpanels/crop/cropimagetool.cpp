#include "toolpanels/crop/cropimagetool.h"

#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cwidgettext.h"

#include <QVBoxLayout>

class CropImageTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
};

CropImageTool::CropImageTool(QWidget *parent)
    : AbstractTool(Enums::Tool::Crop, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;
    header.layout->addStretch();
}

CropImageTool::~CropImageTool() = default;

void CropImageTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Обрезка"));
}

QString CropImageTool::title() const
{
    return d->titleLabel->text();
}
