/*
 * Lays out a heading, a delimiter line and a wrapped hint, all fixed, with no controls to read.
 * The constructor makes the labels without words; retranslate() puts the words in, so it has to
 * run before the panel is worth showing.
 */
#include "toolpanels/hand/handtool.h"

#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cwidgettext.h"

#include <QVBoxLayout>

class HandTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
    CWidgetText *hintLabel = nullptr;
};

HandTool::HandTool(QWidget *parent)
    : AbstractTool(Enums::Tool::Hand, parent)
    , d(new Private)
{
    d->titleLabel = new CWidgetText(1072, this);
    d->hintLabel = new CWidgetText(1086, this);
    d->hintLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    d->hintLabel->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 0);
    layout->setSpacing(0);
    auto *header = new QVBoxLayout;
    header->setContentsMargins(24, 0, 24, 16);
    header->addWidget(d->titleLabel);
    layout->addLayout(header);
    layout->addWidget(new CDelimiter(1069, Qt::Horizontal, this));
    auto *hint = new QVBoxLayout;
    hint->setContentsMargins(24, 16, 24, 0);
    hint->addWidget(d->hintLabel);
    layout->addLayout(hint);
    // The stretch takes the spare height, so the texts stay at the top of a tall side bar.
    layout->addStretch();
}

// Defined here because QScopedPointer needs the complete Private to delete it.
HandTool::~HandTool() = default;

void HandTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Инструмент «Рука»"));
    d->hintLabel->setText(
        QStringLiteral("Нажмите и удерживайте левую кнопку мыши, чтобы перемещаться по изображению."));
}

QString HandTool::title() const
{
    return QString();
}
