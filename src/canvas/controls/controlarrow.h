#pragma once

#include "canvas/controls/abstractcontrol.h"

// The two end points of the current arrow.
class ControlArrow : public AbstractControl
{
    Q_OBJECT
public:
    explicit ControlArrow(int id = ControlArrowId, QObject *parent = nullptr);
};
