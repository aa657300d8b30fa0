#include "canvas/input/selectareaeventfilter.h"

bool SelectAreaEventFilter::filter(QEvent *)
{
    return false;
}
