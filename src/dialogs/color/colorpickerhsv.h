#pragma once

#include "uilib/widgets/cpanel.h"

#include <QColor>
#include <QScopedPointer>

// A square of one hue in which the horizontal position picks the saturation
// and the vertical one the value; a ring marks the current point. Every
// press and drag step reports a colour, also when the point did not change.
class ColorPickerHSV : public CPanel
{
    Q_OBJECT

public:
    explicit ColorPickerHSV(QWidget *parent = nullptr);
    ~ColorPickerHSV() override;

    // Hue 0..359, saturation and value 0..255, clamped.
    void setHsv(int h, int s, int v);
    void setHsvSilently(int h, int s, int v);

    int hue() const;
    int saturation() const;
    int value() const;
    QColor color() const;
    // The centre of the ring.
    QPointF handlePosition() const;

signals:
    void colorSelected(const QColor &color);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // True when something changed.
    bool store(int h, int s, int v);
    void pickAt(const QPoint &pos);
    void updateSquare();

    class Private;
    QScopedPointer<Private> d;
};
