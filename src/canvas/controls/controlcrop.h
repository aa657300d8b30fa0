#pragma once

#include "canvas/controls/abstractcontrol.h"

// The crop frame over the root picture or an image object.
class ControlCrop : public AbstractControl
{
    Q_OBJECT
public:
    explicit ControlCrop(int id = ControlCropId, QObject *parent = nullptr);

    // The frame in scene coordinates.
    QRectF cropRect() const;
    // Normalised and kept inside the target.
    void setCropRect(const QRectF &rect);
    // The frame takes the whole target; nothing without one.
    void resetRect();

signals:
    void cancel();

private:
    QRectF m_cropRect;
};
