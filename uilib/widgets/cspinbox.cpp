/*
 * Implements the integer spin box on top of CSpinBoxBase: valueChanged is relayed as
 * intValueChanged, and the current theme sets up the look.
 */
#include "uilib/widgets/cspinbox.h"

#include <QSignalBlocker>

#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

CSpinBox::CSpinBox(int styleType, QWidget *parent)
    : CSpinBoxBase<QSpinBox>(styleType, parent)
{
    connect(this, QOverload<int>::of(&QSpinBox::valueChanged), this, &CSpinBox::intValueChanged);
    if (styleType >= 0)
        applyStyle();
}

CSpinBox::~CSpinBox() = default;

void CSpinBox::applyStyle()
{
    if (!isStyled())
        return;
    if (Cpalette *theme = CStyle::current())
        theme->setupSpinBox(this, styleType());
}

void setSpinBoxValueSilently(QSpinBox *box, int value)
{
    if (!box || box->value() == value)
        return;
    // Blocking the box's own signals silences intValueChanged too, since the box itself emits it.
    const QSignalBlocker blocker(box);
    box->setValue(value);
}
