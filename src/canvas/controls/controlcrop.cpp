#include "canvas/controls/controlcrop.h"

ControlCrop::ControlCrop(int id, QObject *parent)
    : AbstractControl(id, parent)
{
    setVisible(false);
}
