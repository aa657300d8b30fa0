#pragma once

#include <QProxyStyle>

class Cpalette;

// The application-wide style: no focus rectangles or input frames under
// widgets that paint their own box, and a few metrics and hints from the
// current theme, read at each call.
class CProxyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit CProxyStyle(QStyle *base);

    // Off while the proxy is being installed: setStyle re-polishes widgets
    // before the services object that owns the theme is reachable, and asking
    // for the theme then would make a second one.
    void setThemeLookupEnabled(bool enabled);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;

private:
    Cpalette *theme() const;

    bool m_themeLookup = true;
};
