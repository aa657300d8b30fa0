#include "canvas/canvascursor.h"

QCursor canvasCursor(int id)
{
    switch (id) {
    case 0:
        return QCursor(Qt::SizeAllCursor);
    case 1:
        return QCursor(Qt::ClosedHandCursor);
    case 2:
        return QCursor(Qt::OpenHandCursor);
    default:
        // The blur brush has no picture of its own here.
        return QCursor(Qt::ArrowCursor);
    }
}
