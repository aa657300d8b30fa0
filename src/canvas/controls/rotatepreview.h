#pragma once

#include "canvas/controls/abstractcontrol.h"

// The straightened picture while the straighten angle is edited.
class RotatePreview : public AbstractControl
{
    Q_OBJECT
public:
    explicit RotatePreview(int id = RotatePreviewId, QObject *parent = nullptr);
};
