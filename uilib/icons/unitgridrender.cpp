/*
 * Renders an SVG at a device size so that its view box units start on whole pixels. Where the
 * units already fit, or no unit grid applies, it draws directly. Otherwise it draws a finer image
 * with a whole number of pixels per unit, finds which columns and rows of units hold ink, shares
 * out the device pixels among them and averages the fine image, first across and then down. Both
 * sides go through the same helpers.
 */
#include "uilib/icons/unitgridrender.h"

#include <QPainter>
#include <QRectF>
#include <QSvgRenderer>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// One fine pixel's share in a device pixel: its index along the side and its weight.
struct Tap
{
    int source;
    double weight;
};

bool isWhole(double value)
{
    return std::abs(value - std::round(value)) < 1e-9;
}

// How many device pixels each unit gets along one side: all of them the
// whole part of device / units, and the pixels left over one each to units
// with ink first, spread evenly, so that lines of one unit come out alike.
QVector<int> cellSpans(const QVector<bool> &inked, int device)
{
    // Four units over 10 pixels get 2 each with 2 left over; if just the second and fourth hold
    // ink, the result is 2, 3, 2, 3. The spans add up to device, which the caller relies on when
    // it indexes the taps by device pixel.
    const int units = inked.size();
    QVector<int> spans(units, device / units);
    int extra = device % units;
    for (bool ink : {true, false}) {
        const int count = int(std::count(inked.begin(), inked.end(), ink));
        const int given = std::min(extra, count);
        int seen = 0;
        for (int u = 0; u < units && given > 0; ++u) {
            if (inked[u] != ink)
                continue;
            // Steps up given times over count units: 2 extras over 4 units go to the second and
            // fourth. count is not 0 here, since given would then be 0 too.
            if ((seen + 1) * given / count > seen * given / count)
                ++spans[u];
            ++seen;
        }
        extra -= given;
    }
    return spans;
}

// For each device pixel along one side, the pixels of the finer rendering
// (perUnit to a unit) it is made of: a unit's finer pixels spread evenly over
// the device pixels it got.
QVector<QVector<Tap>> cellTaps(const QVector<int> &spans, int perUnit)
{
    QVector<QVector<Tap>> taps(std::accumulate(spans.begin(), spans.end(), 0));
    int start = 0;
    for (int u = 0; u < spans.size(); ++u) {
        const int span = spans[u];
        for (int m = 0; m < span; ++m) {
            // With 3 fine pixels over a span of 2, the first device pixel covers 0 to 1.5 and
            // takes weights of 2/3 and 1/3; the weights of one device pixel add up to 1.
            const double from = double(m) * perUnit / span, to = double(m + 1) * perUnit / span;
            for (int s = int(std::floor(from)); s < int(std::ceil(to)); ++s) {
                const double w = (std::min(to, double(s + 1)) - std::max(from, double(s))) / (to - from);
                if (w > 0)
                    taps[start + m].append({u * perUnit + s, w});
            }
        }
        start += span;
    }
    return taps;
}

// The stride is 1 along a row and a row's length in pixels down a column. The channels can be
// averaged directly because they are premultiplied by alpha.
QRgb mix(const QVector<Tap> &taps, const QRgb *line, int stride)
{
    double a = 0, r = 0, g = 0, b = 0;
    for (const Tap &t : taps) {
        const QRgb p = line[t.source * stride];
        a += qAlpha(p) * t.weight;
        r += qRed(p) * t.weight;
        g += qGreen(p) * t.weight;
        b += qBlue(p) * t.weight;
    }
    const auto channel = [](double v) { return std::min(255, int(v + 0.5)); };
    return qRgba(channel(r), channel(g), channel(b), channel(a));
}

} // namespace

QImage renderOnUnitGrid(QSvgRenderer *renderer, const QSize &device, double opacity)
{
    QImage result(device, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    const QRectF box = renderer->viewBoxF();
    const bool grid = isWhole(box.x()) && isWhole(box.y()) && isWhole(box.width()) && isWhole(box.height())
                      && box.width() >= 1 && box.height() >= 1 && device.width() >= box.width()
                      && device.height() >= box.height();
    const int unitsX = grid ? int(std::round(box.width())) : 1, unitsY = grid ? int(std::round(box.height())) : 1;
    if (!grid || (device.width() % unitsX == 0 && device.height() % unitsY == 0)) {
        QPainter painter(&result);
        painter.setOpacity(opacity);
        renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(device)));
        return result;
    }

    // Rounded up, so no unit gets more device pixels than it has fine ones: 15 pixels over 10
    // units give 2.
    const int perUnitX = (device.width() + unitsX - 1) / unitsX, perUnitY = (device.height() + unitsY - 1) / unitsY;
    QImage fine(unitsX * perUnitX, unitsY * perUnitY, QImage::Format_ARGB32_Premultiplied);
    fine.fill(Qt::transparent);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&fine);
        painter.setOpacity(opacity);
        renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(fine.size())));
    }

    // Which units of either side hold any ink.
    QVector<bool> inkX(unitsX, false), inkY(unitsY, false);
    for (int y = 0; y < fine.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(fine.constScanLine(y));
        for (int x = 0; x < fine.width(); ++x) {
            if (qAlpha(in[x]) > 0) {
                inkX[x / perUnitX] = true;
                inkY[y / perUnitY] = true;
            }
        }
    }
    const QVector<QVector<Tap>> tapsX = cellTaps(cellSpans(inkX, device.width()), perUnitX);
    const QVector<QVector<Tap>> tapsY = cellTaps(cellSpans(inkY, device.height()), perUnitY);
    QImage across(device.width(), fine.height(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < fine.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(fine.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(across.scanLine(y));
        for (int x = 0; x < device.width(); ++x)
            out[x] = mix(tapsX[x], in, 1);
    }
    // In pixels rather than bytes, as mix() steps through a QRgb pointer.
    const int stride = across.bytesPerLine() / int(sizeof(QRgb));
    const auto *first = reinterpret_cast<const QRgb *>(across.constBits());
    for (int y = 0; y < device.height(); ++y) {
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < device.width(); ++x)
            out[x] = mix(tapsY[y], first + x, stride);
    }
    return result;
}
