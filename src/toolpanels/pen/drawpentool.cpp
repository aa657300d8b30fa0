#include "toolpanels/pen/drawpentool.h"

#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cwidgettext.h"

#include <QVBoxLayout>

class DrawPenTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
};

DrawPenTool::DrawPenTool(QWidget *parent)
    : AbstractTool(Enums::Tool::Pen, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 0, QMargins(24, 0, 24, 16));
    d->titleLabel = header.label;
    header.layout->addStretch();
}

DrawPenTool::~DrawPenTool() = default;

void DrawPenTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Инструмент «Рисование»"));
}

QString DrawPenTool::title() const
{
    return d->titleLabel->text();
}
