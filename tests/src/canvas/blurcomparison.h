#pragma once

// Blurred pictures compared by their largest channel difference: the GPU and
// the CPU blur round their own way, so exact pixels prove nothing.

#include "canvas/gl/openglcontext.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QTest>

inline int channelDifference(QRgb a, QRgb b)
{
    return qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))),
                qMax(qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - qAlpha(b))));
}

// The blur of an area alone is that area of the whole picture's blur, in the
// same format, where the area lies on the picture; an area wholly off the
// picture gives nothing.
inline void comparePartOfTheBlur(OpenGLContext *engine, const QImage &input, float radius, const QRect &area)
{
    const QImage whole = engine->blurImage(input, radius);
    const QImage part = engine->blurImage(input, radius, area);
    QCOMPARE(part.size(), area.size());
    QCOMPARE(part.format(), whole.format());
    int largest = 0;
    const QRect inside = area & input.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            largest = qMax(largest, channelDifference(part.pixel(x - area.left(), y - area.top()), whole.pixel(x, y)));
    }
    QVERIFY2(largest <= 2, qPrintable(QString::number(largest)));
    QVERIFY(engine->blurImage(input, radius, QRect(400, 0, 10, 10)).isNull());
}
