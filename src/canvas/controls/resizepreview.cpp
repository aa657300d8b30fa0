#include "canvas/controls/resizepreview.h"

ResizePreview::ResizePreview(int id, QObject *parent)
    : AbstractControl(id, parent)
{
}
