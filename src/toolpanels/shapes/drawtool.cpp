#include "toolpanels/shapes/drawtool.h"

#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cwidgettext.h"

#include <QVBoxLayout>

class DrawTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
};

DrawTool::DrawTool(QWidget *parent)
    : AbstractTool(Enums::Tool::Draw, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 0);
    d->titleLabel = header.label;
    header.layout->addStretch();
}

DrawTool::~DrawTool() = default;

void DrawTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Инструмент «Фигуры»"));
}

QString DrawTool::title() const
{
    return d->titleLabel->text();
}
