// Filter engine, presets, GPU blur and the OpenCV corrections on a generated
// 24-megapixel picture. Each result also carries "x_memcpy": its time per
// iteration divided by that of one memcpy of the picture's buffer, measured
// in the same run, so that runs on different machines compare.
#include "canvas/gl/openglcontext.h"
#include "document/filterpresets.h"
#include "document/graphicsobject.h"
#include "document/imagesettings.h"
#include "tools/opencv_tools.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

OpenGLContext *engine = nullptr;
FilterPresets *presets = nullptr;
QImage *picture = nullptr;
double memcpySeconds = 0;

// 6000 x 4000: a smooth gradient with noise, opaque.
QImage generatePicture()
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

double measureMemcpy(const QImage &image)
{
    std::vector<uchar> target(size_t(image.sizeInBytes()));
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        std::memcpy(target.data(), image.constBits(), target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// Runs body once per iteration and reports its time against the memcpy.
template<typename Body>
void timed(benchmark::State &state, Body body)
{
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        body();
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["x_memcpy"] = total / double(state.iterations()) / memcpySeconds;
}

void memcpyPicture(benchmark::State &state)
{
    std::vector<uchar> target(size_t(picture->sizeInBytes()));
    timed(state, [&] {
        std::memcpy(target.data(), picture->constBits(), target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    });
}

void correctionPass(benchmark::State &state)
{
    const ImageSettings settings(0.2f, 0.1f, 0.3f, 0.2f, 0.1f, 0.1f, 0.1f);
    timed(state, [&] {
        engine->prepareFramebuffer(picture->size());
        engine->bindImageTexture(*picture, 0);
        const QImage result = engine->applyImageSettings(settings);
        engine->releaseGlResources();
        benchmark::DoNotOptimize(result.constBits());
    });
}

void filterPreset(benchmark::State &state, int index)
{
    GraphicsObject *preset = presets->filters().at(index);
    timed(state, [&] {
        const QImage result = engine->applyFilterObject(*picture, preset);
        benchmark::DoNotOptimize(result.constBits());
    });
}

void gpuBlur(benchmark::State &state)
{
    timed(state, [&] {
        const QImage result = engine->gpuBlur(*picture, 20);
        benchmark::DoNotOptimize(result.constBits());
    });
}

void autoLevelsPicture(benchmark::State &state)
{
    timed(state, [&] {
        const QImage result = autoLevels(*picture);
        benchmark::DoNotOptimize(result.constBits());
    });
}

void brightnessContrastPicture(benchmark::State &state)
{
    QImage copy = picture->copy();
    const cv::Mat source = imageToMat(copy, false);
    cv::Mat target;
    timed(state, [&] {
        brightnessContrast(source, target, 1.0f);
        benchmark::DoNotOptimize(target.data);
    });
}

void registerBenchmarks()
{
    auto configure = [](benchmark::internal::Benchmark *b) {
        b->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    configure(benchmark::RegisterBenchmark("memcpy", memcpyPicture));
    configure(benchmark::RegisterBenchmark("correction_pass", correctionPass));
    const QList<GraphicsObject *> filters = presets->filters();
    for (int i = 0; i < filters.size(); ++i) {
        const std::string name = "preset/" + filters.at(i)->name().toStdString();
        configure(benchmark::RegisterBenchmark(name.c_str(), filterPreset, i));
    }
    configure(benchmark::RegisterBenchmark("gpu_blur", gpuBlur));
    configure(benchmark::RegisterBenchmark("auto_levels", autoLevelsPicture));
    configure(benchmark::RegisterBenchmark("brightness_contrast", brightnessContrastPicture));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    auto context = std::make_unique<OpenGLContext>();
    if (context->hasError) {
        fprintf(stderr, "no usable OpenGL\n");
        return 1;
    }
    FilterPresets filters;
    filters.create();
    QImage image = generatePicture();
    engine = context.get();
    presets = &filters;
    picture = &image;
    memcpySeconds = measureMemcpy(image);

    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
