#pragma once

#include "canvas/controls/abstractcontrol.h"

// The frame of the current object: resize dots, rotation corners, crop button.
class ControlItem : public AbstractControl
{
    Q_OBJECT
public:
    explicit ControlItem(int id = ControlItemId, QObject *parent = nullptr);

signals:
    void crop();
};
