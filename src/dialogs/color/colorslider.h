#pragma once

#include "uilib/widgets/cslider.h"

#include <QScopedPointer>

// The hue slider, 0 to 359, whose groove is a rainbow from left to right.
class ColorSlider : public CSlider
{
    Q_OBJECT

public:
    explicit ColorSlider(QWidget *parent = nullptr);
    ~ColorSlider() override;

    void paintTicks(CPainter *painter, const QRectF &groove, const QColor &grooveColor, const QRectF &filled,
                    const QColor &filledColor) override;

private:
    class Private;
    QScopedPointer<Private> d;
};
