#include "toolpanels/enhancement/imageenhancementtool.h"

#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cwidgettext.h"

#include <QVBoxLayout>

class ImageEnhancementTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
};

ImageEnhancementTool::ImageEnhancementTool(QWidget *parent)
    : AbstractTool(Enums::Tool::ImageEnhancement, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;
    header.layout->addStretch();
}

ImageEnhancementTool::~ImageEnhancementTool() = default;

void ImageEnhancementTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Улучшить изображение"));
}

QString ImageEnhancementTool::title() const
{
    return d->titleLabel->text();
}
