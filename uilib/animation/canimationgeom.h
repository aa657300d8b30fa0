#pragma once

#include <QRect>

#include "uilib/animation/canimationbase.h"

// Animates a widget's geometry; fixed-size directions keep their fixed size.
class CAnimationGeom : public CAnimationBase
{
    Q_OBJECT

public:
    explicit CAnimationGeom(QWidget *widget);

    void animateGeometry(const QRect &target, bool animate, int duration, bool wait);

protected:
    void applyValue(const QVariant &value) override;
};
