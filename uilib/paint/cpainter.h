#pragma once

#include <QMarginsF>
#include <QRectF>

#include <memory>

class QPaintDevice;
class QPainter;
class QStyleOption;

// Painting context of one paint event: saves the painter state, puts the
// device translation on whole device pixels at fractional scale factors and
// holds the paint rectangle snapped to device pixels.
class CPainter
{
public:
    explicit CPainter(QPaintDevice *device);
    // Borrows an active painter handed to a style function.
    CPainter(QPainter *painter, const QStyleOption *option);
    ~CPainter();

    QPainter *painter() const;
    double devicePixelRatio() const;
    QRectF rect() const;

    QRectF alignRect(const QRectF &rect) const;
    QMarginsF alignMargins(const QMarginsF &margins) const;

private:
    Q_DISABLE_COPY(CPainter)
    void beginPaint(const QRect &r);

    struct Private;
    std::unique_ptr<Private> d;
};
