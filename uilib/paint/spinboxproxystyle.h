#pragma once

#include <QProxyStyle>

class CSpinBoxDraw;

// Tells Qt where a library spin box has its edit field and step buttons and
// how large the box wants to be, from the spin box's painter.
class SpinBoxProxyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit SpinBoxProxyStyle(CSpinBoxDraw *painter);
    ~SpinBoxProxyStyle() override;

    // The painter goes before the spin box that owns this style; afterwards
    // every answer is the base style's.
    void clearPainter();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                           const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;

private:
    CSpinBoxDraw *m_painter;
};
