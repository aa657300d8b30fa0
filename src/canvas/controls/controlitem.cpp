#include "canvas/controls/controlitem.h"

ControlItem::ControlItem(int id, QObject *parent)
    : AbstractControl(id, parent)
{
    setVisible(false);
}
