#pragma once

#include <QPoint>
#include <QPointer>

#include "uilib/widgets/cbutton.h"

class CAnimationGeom;
class CSlider;

// The value handle of a CSlider; the point hotSpot of it sits on the value
// position ((-1, -1): its centre).
class SliderButton : public CButton
{
    Q_OBJECT

public:
    explicit SliderButton(CSlider *slider);
    ~SliderButton() override;

    QPoint hotSpot() const;
    int animationDuration() const;
    CAnimationGeom *geometryAnimation() const;
    CSlider *slider() const;

    void applyStyle() override;
    void textChanged(const QString &text) override;
    void subTextChanged(const QString &subText) override;

private:
    QPoint m_hotSpot{-1, -1};
    int m_animationDuration = 150;
    CAnimationGeom *m_geometry = nullptr;
    QPointer<CSlider> m_slider;
};

