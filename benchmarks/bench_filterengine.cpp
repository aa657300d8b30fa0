// Filter engine, presets, GPU blur and the OpenCV corrections on a generated
// 24-megapixel picture. Each result also carries "x_memcpy": its time per
// iteration divided by that of one memcpy of the picture's buffer, measured
// in the same run, so that runs on different machines compare. Passes run
// once untimed first: the engine keeps its GL objects per picture size, and
// the first pass of a size (measured apart, "/first") pays for making them.
// With /usr/bin/convert installed, ImageMagick's comparable passes on the
// same picture are measured too, decode and encode excluded.
#include "document/filterpresets.h"
#include "document/graphicsobject.h"
#include "tools/opencv_tools.h"

#include "benchcorrection.h"
#include "benchpicture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

OpenGLContext *engine = nullptr;
FilterPresets *presets = nullptr;
QImage *picture = nullptr;
double memcpySeconds = 0;

// Runs body once untimed, then once per iteration, and reports its time
// against the memcpy.
template<typename Body>
void timed(benchmark::State &state, Body body)
{
    body();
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

const ImageSettings Settings = correctionSettings();

void correctionPassRow(benchmark::State &state)
{
    timed(state, [&] {
        const QImage result = correctionPass(engine, *picture);
        benchmark::DoNotOptimize(result.constBits());
    });
}

// The same pass in an engine that has never seen the size: the frame buffer,
// texture storage and read-back picture are made (and first touched) in it.
void correctionPassFirst(benchmark::State &state)
{
    double total = 0;
    for (auto _ : state) {
        auto fresh = std::make_unique<OpenGLContext>();
        const auto start = Clock::now();
        const QImage result = correctionPass(fresh.get(), *picture);
        total += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(result.constBits());
    }
    engine->makeCurrent(engine->surface());
    state.counters["x_memcpy"] = total / double(state.iterations()) / memcpySeconds;
}

// One slider move of the enhancement layer: a draw and read-back in an open run.
void enhancementChange(benchmark::State &state)
{
    engine->prepareFramebuffer(picture->size());
    engine->bindImageTexture(*picture, 0);
    // The layer holds its last result while the next one is read back: the
    // first change makes the second read-back picture, untimed here.
    QImage result = engine->applyImageSettings(Settings);
    float exposure = 0;
    timed(state, [&] {
        exposure = exposure > 0.5f ? 0 : exposure + 0.01f;
        ImageSettings values = Settings;
        values.exposure = exposure;
        // The layer replaces its result with each new one.
        result = engine->applyImageSettings(values);
        benchmark::DoNotOptimize(result.constBits());
    });
    result = QImage();
    engine->releaseGlResources();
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

// The picture stays the caller's: the result is a new picture.
void autoLevelsPicture(benchmark::State &state)
{
    timed(state, [&] {
        const QImage result = autoLevels(*picture);
        benchmark::DoNotOptimize(result.constBits());
    });
}

// A copy handed over, corrected in place (the copy is made untimed).
void autoLevelsInPlace(benchmark::State &state)
{
    QImage copy = picture->copy();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        copy = autoLevels(std::move(copy));
        total += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(copy.constBits());
        state.PauseTiming();
        std::memcpy(copy.bits(), picture->constBits(), size_t(picture->sizeInBytes()));
        state.ResumeTiming();
    }
    state.counters["x_memcpy"] = total / double(state.iterations()) / memcpySeconds;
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

const QString ImageMagick = QStringLiteral("/usr/bin/convert");

double runSeconds(const QStringList &arguments)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(ImageMagick, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

// ImageMagick's pass alone: an MPC file is a pixel cache mapped as it is, so
// reading and writing one costs no decode or encode; the copy run (convert
// a.mpc b.mpc) is taken off. Best of a few runs of each.
void imageMagickPass(benchmark::State &state, const QStringList &pass)
{
    QTemporaryDir folder;
    const QString ppm = folder.filePath(QStringLiteral("picture.ppm"));
    const QString input = folder.filePath(QStringLiteral("picture.mpc"));
    const QString output = folder.filePath(QStringLiteral("result.mpc"));
    if (!picture->convertToFormat(QImage::Format_RGB888).save(ppm)
        || runSeconds({ ppm, input }) < 0) {
        state.SkipWithError("ImageMagick could not read the picture");
        return;
    }
    for (auto _ : state) {
        double copy = 1e9;
        double passed = 1e9;
        for (int run = 0; run < 3; ++run) {
            copy = std::min(copy, runSeconds({ input, output }));
            passed = std::min(passed, runSeconds(QStringList{ input } + pass + QStringList{ output }));
        }
        if (copy < 0 || passed < 0) {
            state.SkipWithError("ImageMagick failed");
            return;
        }
        state.SetIterationTime(std::max(0.0, passed - copy));
        state.counters["x_memcpy"] = std::max(0.0, passed - copy) / memcpySeconds;
    }
}

void registerBenchmarks()
{
    auto configure = [](benchmark::internal::Benchmark *b) {
        b->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    configure(benchmark::RegisterBenchmark("memcpy", memcpyPicture));
    configure(benchmark::RegisterBenchmark("correction_pass", correctionPassRow));
    configure(benchmark::RegisterBenchmark("correction_pass/first", correctionPassFirst)->Iterations(3));
    configure(benchmark::RegisterBenchmark("enhancement_change", enhancementChange));
    const QList<GraphicsObject *> filters = presets->filters();
    for (int i = 0; i < filters.size(); ++i) {
        const std::string name = "preset/" + filters.at(i)->name().toStdString();
        configure(benchmark::RegisterBenchmark(name.c_str(), filterPreset, i));
    }
    configure(benchmark::RegisterBenchmark("gpu_blur", gpuBlur));
    configure(benchmark::RegisterBenchmark("auto_levels", autoLevelsPicture));
    configure(benchmark::RegisterBenchmark("auto_levels/in_place", autoLevelsInPlace));
    configure(benchmark::RegisterBenchmark("brightness_contrast", brightnessContrastPicture));
    if (QFile::exists(ImageMagick)) {
        // The passes nearest to the automatic correction, "Black and white",
        // "Saturation" and the blur with radius 20.
        const QList<QPair<const char *, QStringList>> passes{
            {"imagemagick/auto_level", {QStringLiteral("-auto-level")}},
            {"imagemagick/gray", {QStringLiteral("-colorspace"), QStringLiteral("Gray")}},
            {"imagemagick/modulate", {QStringLiteral("-modulate"), QStringLiteral("100,150")}},
            {"imagemagick/blur", {QStringLiteral("-blur"), QStringLiteral("20x7")}},
        };
        for (const auto &pass : passes) {
            benchmark::RegisterBenchmark(pass.first, imageMagickPass, pass.second)
                ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
        }
    }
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
