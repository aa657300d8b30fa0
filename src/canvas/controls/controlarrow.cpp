#include "canvas/controls/controlarrow.h"

ControlArrow::ControlArrow(int id, QObject *parent)
    : AbstractControl(id, parent)
{
}
