/*
 * Paints the hue scale across the slider from a gradient whose colours are set once, in the
 * constructor, and reused by each paintTicks() call.
 */
#include "dialogs/color/colorslider.h"

#include "uilib/paint/cpainter.h"

#include <QLinearGradient>
#include <QPainter>

class ColorSlider::Private
{
public:
    QLinearGradient gradient;
};

ColorSlider::ColorSlider(QWidget *parent)
    : CSlider(1065, Qt::Horizontal, parent)
    , d(new Private)
{
    setRange(0, 359);
    d->gradient.setCoordinateMode(QGradient::StretchToDeviceMode);
    d->gradient.setSpread(QGradient::RepeatSpread);
    // Seven stops, 60 degrees apart: i = 2 lies at 2 / 6 with hue 120, green. Both ends are red,
    // as the hue circle closes.
    for (int i = 0; i <= 6; ++i)
        d->gradient.setColorAt(i / 6.0, QColor::fromHsvF(i / 6.0, 1, 1, 1));
}

ColorSlider::~ColorSlider() = default;

void ColorSlider::paintTicks(CPainter *painter, const QRectF &, const QColor &, const QRectF &, const QColor &)
{
    // In stretch mode coordinates run from 0 to 1 over the device, so (1, 0) makes the gradient
    // horizontal at any width.
    d->gradient.setFinalStop(1, 0);
    QPainter *p = painter->painter();
    p->save();
    p->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p->setPen(Qt::NoPen);
    p->setBrush(d->gradient);
    const double radius = height() * 0.5;
    p->drawRoundedRect(QRectF(1, 0, width() - 2, height()), radius, radius, Qt::AbsoluteSize);
    p->restore();
}
