#pragma once

#include "canvas/controls/abstractcontrol.h"

// The kept part of the picture while a new size is edited.
class ResizePreview : public AbstractControl
{
    Q_OBJECT
public:
    explicit ResizePreview(int id = ResizePreviewId, QObject *parent = nullptr);
};
