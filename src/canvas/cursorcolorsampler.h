#pragma once

#include <QColor>
#include <QPoint>

// Reads the colour of one screen pixel, so that a cursor drawn over it can
// pick an outline that stays visible.
class CursorColorSampler
{
public:
    virtual ~CursorColorSampler();

    // The pixel at a global position, from the last screen that holds it;
    // invalid where no screen can be read (no screen there, no display).
    virtual QColor sample(const QPoint &globalPos) const;
};
