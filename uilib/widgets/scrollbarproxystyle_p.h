#pragma once

#include <QColor>
#include <QProxyStyle>

#include "uilib/style/statecolors.h"

class CAnimationWidget;

// Draws an overlay scroll bar as a rounded groove with a rounded handle and
// nothing else; the bar widens with its hover progress and fades when it is
// disabled.
class ScrollBarProxyStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit ScrollBarProxyStyle(QWidget *bar);
    ~ScrollBarProxyStyle() override;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

    int extent = 18;
    int marginLeft = 6;
    int marginTop = 6;
    int marginRight = 6;
    int marginBottom = 6;
    QColor trackColor;
    bool expandOnHover = true;
    int radius = 3;
    StateColors handleColors;
    QWidget *bar = nullptr;
    CAnimationWidget *barAnimation = nullptr;
    CAnimationWidget *handleAnimation = nullptr;
};
