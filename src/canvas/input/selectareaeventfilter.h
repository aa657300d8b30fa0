#pragma once

#include "canvas/input/abstracteventfilter.h"

// The selection area tool: presses, drags and double clicks on the canvas
// shape the area selection.
class SelectAreaEventFilter : public AbstractEventFilter
{
public:
    using AbstractEventFilter::AbstractEventFilter;

    bool filter(QEvent *event) override;
};
