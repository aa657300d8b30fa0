#pragma once

#include "canvas/controls/abstractcontrol.h"

// The area selection over the root picture.
class ControlAreaSelection : public AbstractControl
{
    Q_OBJECT
public:
    explicit ControlAreaSelection(int id = ControlAreaSelectionId, QObject *parent = nullptr);
};
