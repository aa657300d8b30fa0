// The picture edits on a generated 24-megapixel picture: the blur brush's
// press, release and stroke undo, the enhancement layer's slider changes (in
// one turn, and one change of a held slider through the panel), and the
// memory the undo history keeps for ten edits (removals of 1000 x 1000 areas,
// filters, mixed edits, blur sequences of one stroke). Times also carry
// "x_memcpy" (one memcpy of the picture's buffer, measured in the same run);
// the memory rows carry "MB" (what the history keeps after the ten edits:
// the resident memory grown over them less the picture shown at the end),
// "grown_MB" (all of that growth) and "pictures" (MB in pictures of 96 MB).
// The cycles row reads the resident memory after twenty mixed edits and after
// thirty rounds of undoing and redoing them all ("MB_after_edits",
// "MB_after_cycles", "growth_pct"), and how the heap's memory in use and free
// but held changed over the rounds ("heap_used_MB", "heap_free_MB").
#include "app/application.h"
#include "app/startup.h"
#include "canvas/controls/controlareaselection.h"
#include "canvas/gl/openglcontext.h"
#include "canvas/graphicsviewzoom.h"
#include "canvas/layers/graphicsblurlayer.h"
#include "canvas/layers/graphicsenhancementlayer.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "toolpanels/enhancement/imageenhancementtool.h"
#include "toolpanels/selectors/intselector.h"
#include "uilib/widgets/cslider.h"

#include "benchpicture.h"

#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The engine without the editor's services: no main window, no message boxes.
class BenchApplication : public Application
{
public:
    using Application::Application;
    CSystemTools *createSystemTools() override { return nullptr; }
};

Document *document = nullptr;
WorkplaceView *view = nullptr;
QImage *picture = nullptr;
double memcpySeconds = 0;

double seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void reportTime(benchmark::State &state, double total)
{
    state.counters["x_memcpy"] = total / double(state.iterations()) / memcpySeconds;
}

void openPicture()
{
    document->commandManager()->clear();
    document->openImage(QStringLiteral("/pictures/generated.png"), *picture, false);
}

// A picture of the document's own, as a photo opens: without alpha.
void openPhoto()
{
    document->commandManager()->clear();
    document->openImage(QStringLiteral("/pictures/generated.jpg"), picture->convertToFormat(QImage::Format_RGB32),
                        false);
}

// Resident memory, by default after giving freed heap back to the system.
double residentMB(bool trim = true)
{
    if (trim)
        malloc_trim(0);
    long pages = 0;
    long resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void memcpyPicture(benchmark::State &state)
{
    std::vector<uchar> target(size_t(picture->sizeInBytes()));
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        std::memcpy(target.data(), picture->constBits(), target.size());
        benchmark::DoNotOptimize(target.data());
        total += seconds(start);
        state.SetIterationTime(seconds(start));
    }
    reportTime(state, total);
}

void sendMouse(GraphicsBlurLayer *layer, QEvent::Type type, const QPointF &point)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(point);
    event.setButton(Qt::LeftButton);
    QCoreApplication::sendEvent(layer, &event);
}

GraphicsBlurLayer *blurLayer()
{
    GraphicsBlurLayer *layer = document->scene()->blurLayer();
    layer->object()->setValue(QLatin1String("Size"), 60);
    layer->object()->setValue(QLatin1String("Strength"), 100);
    layer->object()->setValue(QLatin1String("BlurAllowed"), true);
    layer->setSourceImage(*picture);
    return layer;
}

// The first stroke of a sequence also parts the picture from its source
// (a copy of the whole picture); the rows measure the strokes after it.
GraphicsBlurLayer *strokedBlurLayer()
{
    GraphicsBlurLayer *layer = blurLayer();
    sendMouse(layer, QEvent::GraphicsSceneMousePress, QPointF(100, 100));
    sendMouse(layer, QEvent::GraphicsSceneMouseRelease, QPointF(100, 100));
    return layer;
}

QPointF strokePoint(int i)
{
    return QPointF(300 + (i * 523) % 5400, 300 + (i * 311) % 3400);
}

// A press: the blur of the picture as the previous stroke left it, then the
// first dab. A release: the stroke kept and drawn into the picture.
void blurPress(benchmark::State &state)
{
    GraphicsBlurLayer *layer = strokedBlurLayer();
    double total = 0;
    int i = 0;
    for (auto _ : state) {
        const QPointF point = strokePoint(i++);
        const auto start = Clock::now();
        sendMouse(layer, QEvent::GraphicsSceneMousePress, point);
        const double elapsed = seconds(start);
        sendMouse(layer, QEvent::GraphicsSceneMouseRelease, point);
        total += elapsed;
        state.SetIterationTime(elapsed);
    }
    reportTime(state, total);
}

void blurRelease(benchmark::State &state)
{
    GraphicsBlurLayer *layer = strokedBlurLayer();
    double total = 0;
    int i = 0;
    for (auto _ : state) {
        const QPointF point = strokePoint(i++);
        sendMouse(layer, QEvent::GraphicsSceneMousePress, point);
        sendMouse(layer, QEvent::GraphicsSceneMouseMove, point + QPointF(200, 80));
        const auto start = Clock::now();
        sendMouse(layer, QEvent::GraphicsSceneMouseRelease, point + QPointF(200, 80));
        const double elapsed = seconds(start);
        total += elapsed;
        state.SetIterationTime(elapsed);
    }
    reportTime(state, total);
}

// Undoing a stroke rebuilds the picture from the source and the kept patches.
void blurUndoStroke(benchmark::State &state)
{
    GraphicsBlurLayer *layer = blurLayer();
    for (int i = 0; i < 3; ++i) {
        sendMouse(layer, QEvent::GraphicsSceneMousePress, strokePoint(i));
        sendMouse(layer, QEvent::GraphicsSceneMouseRelease, strokePoint(i));
    }
    const QList<BlurElement> strokes = layer->elements();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        layer->removeLastElement();
        const double elapsed = seconds(start);
        layer->addElement(strokes.constLast());
        total += elapsed;
        state.SetIterationTime(elapsed);
    }
    reportTime(state, total);
}

// Slider values that arrive in one turn of the event loop, then the result read.
void enhancementChanges(benchmark::State &state)
{
    const int changes = int(state.range(0));
    GraphicsEnhancementLayer *layer = document->scene()->enhancementLayer();
    if (!layer->beginEditing()) {
        state.SkipWithError("no enhancement run");
        return;
    }
    double total = 0;
    int step = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < changes; ++i)
            layer->setValue(Enums::Exposure, float(++step % 20) / 40.f);
        benchmark::DoNotOptimize(layer->image().constBits());
        const double elapsed = seconds(start);
        total += elapsed;
        state.SetIterationTime(elapsed);
    }
    layer->endEditing();
    reportTime(state, total);
}

void resizeView(const QSize &size)
{
    view->resize(size);
    // The window system confirms the size later.
    for (int i = 0; i < 200 && view->size() != size; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// One change of the exposure slider while its handle is held, the picture at
// fit to window in a full-HD view: the panel's slider moved as a drag moves
// it, the turn ended (the layer's pass) and the canvas painted.
void enhancementDragChange(benchmark::State &state)
{
    const QSize viewSize = view->size();
    resizeView(QSize(1920, 1080));
    ImageEnhancementTool panel;
    panel.setDocument(document);
    // The panel takes the layer with the new picture.
    openPicture();
    GraphicsViewZoom zoom(view);
    zoom.fitToView();
    document->setTool(Enums::Tool::ImageEnhancement);
    panel.activate();
    // "Экспозиция", the first.
    CSlider *bar = panel.findChildren<IntSelector *>().value(0)->findChild<CSlider *>();
    auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    bar->setSliderDown(true);
    // The first change at this size makes the engine's buffers for it.
    bar->setSliderPosition(1);
    settle();
    double total = 0;
    int step = 0;
    for (auto _ : state) {
        const int value = ++step % 20 - 10;
        const auto start = Clock::now();
        bar->setSliderPosition(value);
        QCoreApplication::processEvents();
        view->viewport()->repaint();
        const double elapsed = seconds(start);
        // What the repaint made pending, untimed.
        settle();
        total += elapsed;
        state.SetIterationTime(elapsed);
    }
    bar->setSliderDown(false);
    settle();
    panel.deactivate();
    document->setTool(Enums::Tool::Select);
    resizeView(viewSize);
    openPicture();
    reportTime(state, total);
}

enum class Edits { AreaRemovals, Filters, Mixed, Blurs };

// The whole picture removed.
QImage transparentPicture()
{
    QImage removed(picture->size(), QImage::Format_ARGB32);
    removed.fill(Qt::transparent);
    return removed;
}

// Rectangles selected and removed with the area selection, as its tool does.
void removeAreas(int count = 10)
{
    document->setTool(Enums::Tool::SelectionArea);
    auto *control = qobject_cast<ControlAreaSelection *>(
        document->scene()->control(AbstractControl::ControlAreaSelectionId));
    control->setSelectionType(Enums::RectangleSelection);
    for (int i = 0; i < count; ++i) {
        const QPointF from((i % 5) * 1200, (i / 5) * 2000 + (i % 2) * 500);
        QPointF to = from + QPointF(1000, 1000);
        control->beginSelection(from);
        control->addPoint(to, Qt::NoModifier);
        control->finishSelection();
        control->removeSelection();
    }
    document->setTool(Enums::Tool::Select);
}

// Blur sequences of one stroke each, left as the tool is left. The layer
// tells the application's document, which this one is not: its steps are
// recorded here as its press and release record them.
void blurSequences(int count)
{
    CommandManager *manager = document->commandManager();
    GraphicsBlurLayer *layer = document->scene()->blurLayer();
    layer->object()->setValue(QLatin1String("Size"), 60);
    layer->object()->setValue(QLatin1String("Strength"), 100);
    layer->object()->setValue(QLatin1String("BlurAllowed"), true);
    for (int i = 0; i < count; ++i) {
        const QPointF point = strokePoint(i);
        manager->startBlur();
        sendMouse(layer, QEvent::GraphicsSceneMousePress, point);
        sendMouse(layer, QEvent::GraphicsSceneMouseMove, point + QPointF(200, 80));
        sendMouse(layer, QEvent::GraphicsSceneMouseRelease, point + QPointF(200, 80));
        manager->changeBlur();
        manager->finishBlur();
    }
    layer->object()->setValue(QLatin1String("BlurAllowed"), false);
}

// An enhancement sequence of one step per slider, left as the tool is left.
void enhance(const QList<QPair<Enums::ImageEnhancement, float>> &changes)
{
    CommandManager *manager = document->commandManager();
    GraphicsEnhancementLayer *layer = document->scene()->enhancementLayer();
    document->setTool(Enums::Tool::ImageEnhancement);
    if (!layer->beginEditing())
        return;
    for (const auto &change : changes)
        manager->changeEnhancement(change.first, change.second);
    manager->finishEnhancement();
    layer->endEditing();
    document->setTool(Enums::Tool::Select);
}

// Twenty edits of every kind the picture takes, in the orientation each needs.
void runTwentyMixed()
{
    CommandManager *manager = document->commandManager();
    const QList<GraphicsObject *> presets = document->filters();
    manager->rotate(1);
    manager->flip(true, false);
    manager->addFilter(presets.at(1));
    manager->resize(QSize(5000, 3333), QRect());
    manager->resize(QSize(6000, 4000), QRect());
    removeAreas(2);
    blurSequences(2);
    enhance({{Enums::Exposure, 0.2f}, {Enums::Contrast, 0.3f}});
    manager->addFilter(presets.at(2));
    manager->rotate(0);
    manager->flip(false, true);
    removeAreas(1);
    blurSequences(1);
    enhance({{Enums::Exposure, -0.2f}});
    manager->addFilter(presets.at(3));
    manager->resize(QSize(5000, 3333), QRect());
    manager->resize(QSize(6000, 4000), QRect());
}

void runEdits(Edits edits)
{
    CommandManager *manager = document->commandManager();
    const QList<GraphicsObject *> presets = document->filters();
    switch (edits) {
    case Edits::AreaRemovals:
        removeAreas();
        break;
    case Edits::Blurs:
        blurSequences(10);
        break;
    case Edits::Filters:
        for (int i = 0; i < 10; ++i)
            manager->addFilter(presets.at(1 + i % 3));
        break;
    case Edits::Mixed:
        manager->rotate(1);
        manager->flip(true, false);
        manager->rotate(0);
        manager->addFilter(presets.at(1));
        manager->resize(QSize(5000, 3333), QRect());
        manager->resize(QSize(6000, 4000), QRect());
        manager->addFilter(presets.at(2));
        manager->removeArea(transparentPicture());
        manager->flip(false, true);
        manager->addFilter(presets.at(3));
        break;
    }
}

// The resident memory the history keeps after ten edits: the growth over
// them less the picture shown at the end, which is the document's (the
// picture opened stays the document's too, as its "Original"). The engine's
// buffers for the picture size are made first, so that only the edits' own
// pictures count; results of a filter pass can reuse the engine's two spare
// pictures.
void undoMemory(benchmark::State &state, Edits edits)
{
    openPhoto();
    runEdits(edits);
    for (auto _ : state) {
        openPhoto();
        const double before = residentMB();
        const auto start = Clock::now();
        runEdits(edits);
        state.SetIterationTime(seconds(start));
        const double grown = residentMB() - before;
        // The picture shown at the end is the document's, not the history's.
        const QImage shown = document->rootObject()->valueAs<QImage>(QLatin1String("Image"));
        const double kept = grown - double(shown.sizeInBytes()) / (1024.0 * 1024.0);
        state.counters["grown_MB"] = grown;
        state.counters["MB"] = kept;
        state.counters["pictures"] = kept / (double(picture->sizeInBytes()) / (1024.0 * 1024.0));
        state.counters["steps"] = document->commandManager()->mainStack()->count();
    }
    openPicture();
}

double heapMB(size_t bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// The program left alone for longer than the document waits before it gives
// the memory its heap keeps back to the system.
void settleIdle()
{
    const auto until = Clock::now() + std::chrono::milliseconds(6000);
    while (Clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The resident memory after twenty mixed edits and after thirty rounds of
// undoing all of them and redoing all of them, as read without giving freed
// heap back first: what the system sees of the process. The heap's own
// count tells what of it is in use and what is free but held.
void undoCycles(benchmark::State &state)
{
    QUndoStack *stack = document->commandManager()->mainStack();
    for (auto _ : state) {
        openPhoto();
        runTwentyMixed();
        QCoreApplication::processEvents();
        const double afterEdits = residentMB(false);
        const struct mallinfo2 editsHeap = mallinfo2();
        const auto start = Clock::now();
        // Each step shown as the canvas shows it.
        for (int cycle = 0; cycle < 30; ++cycle) {
            while (stack->canUndo()) {
                stack->undo();
                QCoreApplication::processEvents();
            }
            while (stack->canRedo()) {
                stack->redo();
                QCoreApplication::processEvents();
            }
        }
        state.SetIterationTime(seconds(start));
        const double afterCycles = residentMB(false);
        const struct mallinfo2 cyclesHeap = mallinfo2();
        state.counters["MB_after_edits"] = afterEdits;
        state.counters["MB_after_cycles"] = afterCycles;
        state.counters["growth_pct"] = (afterCycles - afterEdits) / afterEdits * 100.0;
        state.counters["heap_used_MB"] = heapMB(cyclesHeap.uordblks + cyclesHeap.hblkhd)
                                         - heapMB(editsHeap.uordblks + editsHeap.hblkhd);
        state.counters["heap_free_MB"] = heapMB(cyclesHeap.fordblks) - heapMB(editsHeap.fordblks);
        // Left alone, the program gives back what the heap held for the next copies.
        settleIdle();
        const double afterIdle = residentMB(false);
        state.counters["MB_after_idle"] = afterIdle;
        state.counters["idle_growth_pct"] = (afterIdle - afterEdits) / afterEdits * 100.0;
        state.counters["steps"] = stack->count();
    }
    openPicture();
}

// Ten photos opened one after another, as the footer's next picture opens
// them, each given a filter and a quarter turn: the resident memory after the
// tenth against after the first, as the system sees it once the program has
// been idle for a while (goal at most 1.5).
void tenPhotos(benchmark::State &state)
{
    CommandManager *manager = document->commandManager();
    const QList<GraphicsObject *> presets = document->filters();
    for (auto _ : state) {
        // From what the process holds with the free heap given back.
        openPicture();
        residentMB();
        double afterFirst = 0;
        const auto start = Clock::now();
        for (int i = 0; i < 10; ++i) {
            // A decode of its own, as each file gives.
            QImage photo = picture->convertToFormat(QImage::Format_RGB32);
            document->openImage(QStringLiteral("/pictures/photo-%1.jpg").arg(i), photo, false);
            photo = QImage();
            manager->addFilter(presets.at(i % 4));
            manager->rotate(1);
            QCoreApplication::processEvents();
            if (i == 0) {
                settleIdle();
                afterFirst = residentMB(false);
                const struct mallinfo2 heap = mallinfo2();
                state.counters["used_first"] = heapMB(heap.uordblks + heap.hblkhd);
                state.counters["free_first"] = heapMB(heap.fordblks);
            }
        }
        const struct mallinfo2 heap = mallinfo2();
        state.counters["used_tenth"] = heapMB(heap.uordblks + heap.hblkhd);
        state.counters["free_tenth"] = heapMB(heap.fordblks);
        state.SetIterationTime(seconds(start));
        settleIdle();
        const double afterTenth = residentMB(false);
        state.counters["MB_after_first"] = afterFirst;
        state.counters["MB_after_tenth"] = afterTenth;
        state.counters["x_first"] = afterTenth / afterFirst;
    }
    openPicture();
}

void registerBenchmarks()
{
    auto configure = [](benchmark::internal::Benchmark *b) {
        return b->Unit(benchmark::kMillisecond)->UseManualTime();
    };
    configure(benchmark::RegisterBenchmark("memcpy", memcpyPicture));
    configure(benchmark::RegisterBenchmark("blur/press", blurPress))->Iterations(5);
    configure(benchmark::RegisterBenchmark("blur/release", blurRelease))->Iterations(5);
    configure(benchmark::RegisterBenchmark("blur/undo_stroke", blurUndoStroke))->Iterations(5);
    configure(benchmark::RegisterBenchmark("enhancement/changes_in_one_turn", enhancementChanges))
        ->Arg(1)->Arg(10)->Iterations(5);
    configure(benchmark::RegisterBenchmark("enhancement/drag_change", enhancementDragChange))->Iterations(20);
    configure(benchmark::RegisterBenchmark("undo_memory/ten_area_removals", undoMemory, Edits::AreaRemovals))
        ->Iterations(1);
    configure(benchmark::RegisterBenchmark("undo_memory/ten_filters", undoMemory, Edits::Filters))->Iterations(1);
    configure(benchmark::RegisterBenchmark("undo_memory/ten_mixed", undoMemory, Edits::Mixed))->Iterations(1);
    configure(benchmark::RegisterBenchmark("undo_memory/ten_blurs", undoMemory, Edits::Blurs))->Iterations(1);
    configure(benchmark::RegisterBenchmark("undo_memory/cycles", undoCycles))->Iterations(1);
    configure(benchmark::RegisterBenchmark("memory/ten_photos", tenPhotos))->Iterations(1);
}

} // namespace

int main(int argc, char **argv)
{
    // The program's own memory and display settings, so the rows measure what it does.
    prepareStartUp();
    BenchApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!app.init() || !app.openGLContext() || app.openGLContext()->hasError) {
        std::fprintf(stderr, "no usable OpenGL\n");
        return 1;
    }
    WorkplaceView workplace;
    workplace.resize(1200, 800);
    workplace.show();
    Document doc;
    doc.createScene(&workplace);
    view = &workplace;
    QImage image = generatePicture();
    document = &doc;
    picture = &image;
    openPicture();
    memcpySeconds = measureMemcpy(image);

    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
