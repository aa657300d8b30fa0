#pragma once

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>

// Pictures for the collage tests: a gradient between two colours with a
// light disc, so that a picture's placement and turn show on screen.
inline QImage collagePicture(const QSize &size, const QColor &from, const QColor &to)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient ramp(0, 0, size.width(), size.height());
    ramp.setColorAt(0, from);
    ramp.setColorAt(1, to);
    painter.fillRect(image.rect(), ramp);
    painter.setRenderHint(QPainter::Antialiasing);
    const double r = std::min(size.width(), size.height()) / 4.0;
    QRadialGradient sun(size.width() * 0.35, size.height() * 0.4, r);
    sun.setColorAt(0, QColor(255, 250, 225));
    sun.setColorAt(1, QColor(255, 250, 225, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sun);
    painter.drawEllipse(sun.center(), r, r);
    return image;
}

inline QPixmap collagePixmap(const QSize &size, const QColor &from = QColor(40, 110, 200),
                             const QColor &to = QColor(220, 80, 60))
{
    return QPixmap::fromImage(collagePicture(size, from, to));
}

// Whether two colours differ by at most the tolerance in every channel.
inline bool sameColor(const QColor &a, const QColor &b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}
