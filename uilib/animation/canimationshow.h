#pragma once

#include "uilib/animation/canimationbase.h"

// Fades a widget: the window opacity of a window, else its opacity effect.
// Reaching 0 hides the widget.
class CAnimationShow : public CAnimationBase
{
    Q_OBJECT

public:
    explicit CAnimationShow(QWidget *widget);

    void animateOpacity(double target, bool animate, int duration, bool wait);

protected:
    void applyValue(const QVariant &value) override;
};
