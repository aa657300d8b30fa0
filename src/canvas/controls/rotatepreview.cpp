#include "canvas/controls/rotatepreview.h"

RotatePreview::RotatePreview(int id, QObject *parent)
    : AbstractControl(id, parent)
{
}
