// Opening a 24-megapixel JPEG into the document and painting the first frame
// at fit to window, against a bare TurboJPEG decode of the same file (column
// "x_decode": the open's time divided by the decode's, both measured in the
// same iterations), and one repaint of the canvas at fit to window.
#include "benchphoto.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

QString jpegPath;
WorkplaceView *view = nullptr;
GraphicsViewZoom *zoom = nullptr;
Document *document = nullptr;

void openAndPaint()
{
    ::openAndPaint(jpegPath, document, zoom, view);
}

template<typename Body>
double seconds(Body body)
{
    const auto start = Clock::now();
    body();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void decodeReference(benchmark::State &state)
{
    for (auto _ : state) {
        const QImage image = bareDecode(jpegPath);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Each iteration also decodes the file bare, untimed, so that the ratio
// compares runs made under the same load.
void openToFirstPaint(benchmark::State &state)
{
    double open = 0;
    double decode = 0;
    for (auto _ : state) {
        decode += seconds([] { benchmark::DoNotOptimize(bareDecode(jpegPath).constBits()); });
        const double run = seconds(openAndPaint);
        open += run;
        state.SetIterationTime(run);
    }
    state.counters["x_decode"] = open / decode;
}

void repaintAtFit(benchmark::State &state)
{
    openAndPaint();
    for (auto _ : state)
        view->viewport()->repaint();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir dir;
    jpegPath = dir.filePath(QStringLiteral("large.jpg"));
    if (!dir.isValid() || !writePhotoJpeg(jpegPath)) {
        fprintf(stderr, "cannot write the test picture\n");
        return 1;
    }
    if (bareDecode(jpegPath).size() != QSize(6000, 4000)) {
        fprintf(stderr, "TurboJPEG cannot decode the test picture\n");
        return 1;
    }

    WorkplaceView canvas;
    canvas.resize(1600, 1000);
    GraphicsViewZoom viewZoom(&canvas);
    viewZoom.setMinimumScale(0.05);
    viewZoom.setMaximumScale(10);
    Document doc;
    doc.createScene(&canvas);
    canvas.show();
    // Paints reach the screen only once the window is exposed.
    const auto shown = Clock::now();
    while (!(canvas.windowHandle() && canvas.windowHandle()->isExposed())
           && Clock::now() - shown < std::chrono::seconds(10))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!canvas.windowHandle() || !canvas.windowHandle()->isExposed()) {
        fprintf(stderr, "the canvas window is not shown\n");
        return 1;
    }
    view = &canvas;
    zoom = &viewZoom;
    document = &doc;

    auto configure = [](benchmark::internal::Benchmark *b) {
        return b->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    // A few runs of the long ones, so that one slow run does not decide.
    configure(benchmark::RegisterBenchmark("decode_reference", decodeReference))->MinTime(3);
    benchmark::RegisterBenchmark("open_to_first_paint", openToFirstPaint)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(3)
        ->UseManualTime();
    configure(benchmark::RegisterBenchmark("repaint_at_fit", repaintAtFit));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
