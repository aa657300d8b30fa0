/*
 * Lays out two captioned spin boxes in a grid, with the captions in row 0 and the fields in row 1.
 * Width takes column 0 and height column 2; column 1 holds no widget until setMiddleWidget fills
 * it. The constructor sets no caption texts, so the owner must call retranslate.
 */
#include "toolpanels/widgets/sizefields.h"

#include "toolpanels/widgets/pespinbox.h"
#include "uilib/widgets/cwidgettext.h"

#include <QGridLayout>

class SizeFields::Private
{
public:
    QGridLayout *grid = nullptr;
    CWidgetText *widthCaption = nullptr;
    CWidgetText *heightCaption = nullptr;
    PESpinBox *widthBox = nullptr;
    PESpinBox *heightBox = nullptr;
};

SizeFields::SizeFields(QWidget *parent)
    : QWidget(parent)
    , d(new Private)
{
    d->grid = new QGridLayout(this);
    d->grid->setContentsMargins(24, 0, 24, 0);
    d->grid->setHorizontalSpacing(12);
    d->grid->setVerticalSpacing(4);
    d->widthCaption = new CWidgetText(1078, this);
    d->heightCaption = new CWidgetText(1078, this);
    d->widthBox = new PESpinBox(1063, this);
    d->heightBox = new PESpinBox(1063, this);
    d->grid->addWidget(d->widthCaption, 0, 0);
    d->grid->addWidget(d->heightCaption, 0, 2);
    d->grid->addWidget(d->widthBox, 1, 0);
    d->grid->addWidget(d->heightBox, 1, 2);
}

SizeFields::~SizeFields() = default;

PESpinBox *SizeFields::widthBox() const
{
    return d->widthBox;
}

PESpinBox *SizeFields::heightBox() const
{
    return d->heightBox;
}

// The cell is not emptied first: a second call would lay its widget over the earlier one.
void SizeFields::setMiddleWidget(QWidget *widget)
{
    d->grid->addWidget(widget, 1, 1);
}

void SizeFields::retranslate()
{
    d->widthCaption->setText(QStringLiteral("Ширина"));
    d->heightCaption->setText(QStringLiteral("Высота"));
}
