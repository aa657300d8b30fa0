#include "canvas/controls/controlareaselection.h"

ControlAreaSelection::ControlAreaSelection(int id, QObject *parent)
    : AbstractControl(id, parent)
{
    setVisible(false);
}
