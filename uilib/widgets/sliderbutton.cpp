/*
 * Sets up the slider's handle as a button that keeps its size at its hint and leaves the focus to
 * the slider.
 */
#include "uilib/widgets/sliderbutton_p.h"

#include "uilib/animation/canimationgeom.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/cslider.h"

SliderButton::SliderButton(CSlider *slider)
    : CButton(-1, slider, true), m_slider(slider)
{
    m_geometry = new CAnimationGeom(this);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(slider);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setKeepPressed(true);
    // The slider repaints whenever the handle moves, as its own drawing may depend on the handle's
    // position.
    connect(this, &CWidgetBase::moved, slider, qOverload<>(&QWidget::update));
    CButton::applyStyle();
    // Without a theme the duration keeps its default of 150; applyStyle() reads it again when the
    // style is applied anew.
    if (Cpalette *theme = CStyle::current())
        m_animationDuration = theme->metric(17);
    // A QPointer, so the property reads as null once the slider is gone.
    setProperty("PROP_POINTER_TO_SLIDER", QVariant::fromValue(QPointer<CSlider>(slider)));
}

SliderButton::~SliderButton() = default;

QPoint SliderButton::hotSpot() const
{
    return m_hotSpot;
}

int SliderButton::animationDuration() const
{
    return m_animationDuration;
}

CAnimationGeom *SliderButton::geometryAnimation() const
{
    return m_geometry;
}

CSlider *SliderButton::slider() const
{
    return m_slider;
}

void SliderButton::applyStyle()
{
    CButton::applyStyle();
    if (Cpalette *theme = CStyle::current())
        m_animationDuration = theme->metric(17);
}

void SliderButton::textChanged(const QString &)
{
    // The size is fixed, so a layout would not adapt it to a longer or shorter text; it has to be
    // set again here.
    setFixedSize(sizeHint());
}

void SliderButton::subTextChanged(const QString &)
{
    setFixedSize(sizeHint());
}
