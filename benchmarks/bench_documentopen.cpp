// Opening a 24-megapixel JPEG into the document and painting the first frame
// at fit to window, against a bare TurboJPEG decode of the same file (column
// "x_decode": the open's time divided by the decode's, both measured in the
// same iterations), and one repaint of the canvas at fit to window.
#include "canvas/graphicsviewzoom.h"
#include "canvas/workplaceview.h"
#include "document/document.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <chrono>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

QString jpegPath;
WorkplaceView *view = nullptr;
GraphicsViewZoom *zoom = nullptr;
Document *document = nullptr;

// 6000 x 4000, q92: smooth gradients with a little noise, as a photograph compresses.
bool writeJpeg(const QString &path)
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    std::mt19937 random(24);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(random() % 12);
            line[x] = qRgb(40 + x * 180 / 6000 + noise, 60 + y * 150 / 4000 + noise, 120 + (x + y) * 60 / 10000);
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(230, 140, 30));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(3000, 2000), 1100, 1100);
    painter.end();
    return image.save(path, "JPEG", 92);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The reference: the file's bytes decoded by TurboJPEG into a fresh picture.
QImage bareDecode(const QString &path)
{
    const QByteArray bytes = readFile(path);
    tjhandle handle = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    QImage image;
    if (tjDecompressHeader3(handle, data, bytes.size(), &width, &height, &subsampling, &colorspace) == 0) {
        image = QImage(width, height, QImage::Format_RGB32);
        if (tjDecompress2(handle, data, bytes.size(), image.bits(), width, image.bytesPerLine(), height, TJPF_BGRX,
                          0) != 0)
            image = QImage();
    }
    tjDestroy(handle);
    return image;
}

void openAndPaint()
{
    QImageReader reader(jpegPath);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    document->openImage(jpegPath, picture, false);
    zoom->fitToView();
    view->viewport()->repaint();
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
    if (!dir.isValid() || !writeJpeg(jpegPath)) {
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
