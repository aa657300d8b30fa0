/*
 * Counts the living holders, so that only the first saves the application's setting and turns
 * merging off; a later one would save the already changed value.
 */
#include "canvas/input/everypointermove.h"

#include <QCoreApplication>

namespace {

int pointerMoveHolders = 0;
bool pointerMovesMerged = true;

} // namespace

EveryPointerMove::EveryPointerMove()
{
    if (pointerMoveHolders++ == 0) {
        pointerMovesMerged = QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents);
        QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    }
}

EveryPointerMove::~EveryPointerMove()
{
    if (--pointerMoveHolders == 0)
        QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, pointerMovesMerged);
}
