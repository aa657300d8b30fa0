#pragma once

#include "canvas/layers/graphicsenhancementlayer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>

// Runs the event loop turn by turn until the layer shows a new picture, and
// gives that picture: a drag's pause cannot pass unseen in between.
inline QImage nextShown(const GraphicsEnhancementLayer &layer)
{
    const qint64 shown = layer.shownImage().cacheKey();
    QDeadlineTimer deadline(10000);
    while (layer.shownImage().cacheKey() == shown && !deadline.hasExpired())
        QCoreApplication::processEvents();
    return layer.shownImage();
}
