#pragma once

#include "canvas/controls/abstractcontrol.h"

// The crop frame over the root picture or an image object.
class ControlCrop : public AbstractControl
{
    Q_OBJECT
public:
    explicit ControlCrop(int id = ControlCropId, QObject *parent = nullptr);

signals:
    void cancel();
};
