#include "toolpanels/widgets/pespinbox.h"

#include "uilib/watchers/ceventfocus2.h"

PESpinBox::PESpinBox(int styleType, QWidget *parent)
    : CSpinBox(styleType, parent)
{
    new CEventFocus2(this);
}

PESpinBox::~PESpinBox() = default;

void PESpinBox::enterPressed()
{
    clearFocus();
}

void PESpinBox::escPressed()
{
    clearFocus();
}
