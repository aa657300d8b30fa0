#pragma once

// The picture the benchmarks work on, and the unit they measure against.

#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

// 6000 x 4000: a smooth gradient with noise, opaque.
inline QImage generatePicture()
{
    QImage image(6000, 4000, QImage::Format_ARGB32);
    std::mt19937 random(24);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(random() % 32);
            line[x] = qRgb((x * 200 / image.width() + noise) & 255,
                           (y * 200 / image.height() + noise) & 255,
                           ((x + y) * 120 / 10000 + noise) & 255);
        }
    }
    return image;
}

// The best of five memcpys of the picture's buffer, in seconds.
inline double measureMemcpy(const QImage &image)
{
    std::vector<uchar> target(size_t(image.sizeInBytes()));
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(target.data(), image.constBits(), target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}
