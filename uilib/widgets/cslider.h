#pragma once

#include <QAbstractSlider>
#include <QRectF>

#include "uilib/style/cdrawable.h"

class CPainter;
class SliderButton;

// The library's slider: a thin rounded groove with a filled part and
// optional ticks, and a value handle that is a child button, slides to the
// value with a geometry animation and is dragged directly. A press on the
// groove jumps there and hands the rest of the drag to the handle.
class CSlider : public QAbstractSlider, public CDrawable
{
    Q_OBJECT

public:
    CSlider(int styleType, Qt::Orientation orientation, QWidget *parent = nullptr, bool deferStyle = false);
    ~CSlider() override;

    virtual int valueFromPosition(const QPoint &pos) const;
    virtual QPoint positionFromValue(int value) const;
    virtual void paintTicks(CPainter *painter, const QRectF &groove, const QColor &grooveColor,
                            const QRectF &filled, const QColor &filledColor);

    SliderButton *sliderButton() const;

    // 0: a groove press holds the slider down until release; 1: it changes
    // the value at once and does not hold it down.
    void setClickMode(int mode);
    void setGrooveColors(const QColor &groove, const QColor &filled);
    void setGrooveMetrics(int thickness, int radius);
    void setTickColor(const QColor &color);
    // -2: one tick under the cursor; -1: at both ends of the filled part;
    // 1: at the centre; n >= 2: n ticks evenly along the span.
    void setTickCount(int count);
    void setTickSize(const QSize &size, int radius);

    int clickMode() const;
    int tickCount() const;
    int hoverTickPosition() const;
    QColor grooveColor() const;
    QColor filledColor() const;
    int grooveThickness() const;
    int grooveRadius() const;

    void applyStyle() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void hovered();
    void leaved();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void sliderChange(SliderChange change) override;

private:
    friend class SliderButton;
    class Private;
    Private *d;
};

// Sets a slider's value without its signals, and repaints it in any case.
void setSliderValueSilently(QAbstractSlider *slider, int value);
