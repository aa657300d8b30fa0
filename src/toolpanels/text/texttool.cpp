#include "toolpanels/text/texttool.h"

#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cwidgettext.h"

#include <QVBoxLayout>

class TextTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
};

TextTool::TextTool(QWidget *parent)
    : AbstractTool(Enums::Tool::Text, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 0, QMargins(24, 0, 24, 16));
    d->titleLabel = header.label;
    header.layout->addStretch();
}

TextTool::~TextTool() = default;

void TextTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Инструмент «Текст»"));
}

QString TextTool::title() const
{
    return d->titleLabel->text();
}
