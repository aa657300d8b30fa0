// The gallery's thumbnails through the real folder grid and loader, on four
// generated folders: 100 photos of 12 megapixels, 10,000 small JPEGs whose
// ".hidden" list names 20 more, 2,000 camera photos of 12 megapixels (hard
// links of 40, all but every eighth with an EXIF thumbnail of 160 x 120)
// and 100 HEIC photos of 12 megapixels with a thumbnail item of 320 x 240
// (hard links of 20, made by heif-enc). One run of the grid per folder gives
// its rows: the listing (on the GUI thread), the wall time to the first 20
// visible thumbnails and until the loader is idle, the longest stall of the
// GUI thread (the gap between 1 ms timer ticks) and the peak memory. The big
// folder's run then jumps to the middle of the grid and waits for the cells
// shown there, and last scrolls it from top to bottom by mouse wheel steps,
// 20 a second: the gaps of the GUI thread while scrolling and how late each
// line of cells, and each cell of it, that scrolls into view shows its
// thumbnails; the camera folder's run scrolls the same way. References in
// the same run: vipsthumbnail on the same files (column "x_vipsthumbnail")
// and the stall of an idle GUI thread.
//
// The folders are generated under the system's temporary folder on the first
// run and kept. Rows whose time is not the point (peak memory) show 0 ms.
#include "app/application.h"
#include "pages/gallery/grid/listview.h"
#include "pages/gallery/grid/selectimagewidget.h"
#include "pages/gallery/loader/imagemanager.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScrollBar>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QWheelEvent>
#include <QtConcurrent>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

// Exiv2 0.27's headers still name std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <vector>

namespace {

constexpr int firstVisible = 20;
// A mouse's wheel steps while it is turned on and on.
constexpr int wheelStepsPerSecond = 20;

enum class Kind {
    PlainJpeg,
    // A camera's JPEG: a 160 x 120 EXIF thumbnail in all but every eighth.
    CameraJpeg,
    // A phone's HEIC, encoded by heif-enc with a thumbnail item of 320 x 240.
    Heic,
};

struct Folder
{
    const char *row;       // the rows' middle part
    const char *directory; // under the temporary folder
    int count;
    int hiddenCount;       // further files, named in ".hidden"
    QSize pictureSize;
    int digits;
    int noise;
    bool jumpsToMiddle; // after loading, for the row middle_visible
    bool scrolls;       // at last, for the rows scroll_*
    Kind kind = Kind::PlainJpeg;
    // Files of their own; the others are hard links of these, in turn.
    // 0: every file is its own.
    int distinct = 0;

    QString path() const { return QDir::tempPath() + QLatin1Char('/') + QLatin1String(directory); }
    QString fileName(int index) const
    {
        return QStringLiteral("photo_%1.%2")
            .arg(index, digits, 10, QLatin1Char('0'))
            .arg(kind == Kind::Heic ? QStringLiteral("heic") : QStringLiteral("jpg"));
    }
    QString hiddenName(int index) const { return QStringLiteral("hidden_%1.jpg").arg(index, 2, 10, QLatin1Char('0')); }
    QString filePath(int index) const { return path() + QLatin1Char('/') + fileName(index); }
};

const Folder photos{"100_photos", "gallery-benchmark-12mp", 100, 0, QSize(4000, 3000), 3, 24, false, false};
const Folder smallFiles{"10000_small", "gallery-benchmark-small-10000", 10000, 20, QSize(640, 480), 5, 8, true, true};
const Folder cameraPhotos{"2000_camera_photos", "gallery-benchmark-camera-2000", 2000, 0, QSize(4000, 3000), 4, 24,
                          false, true, Kind::CameraJpeg, 40};
const Folder phonePhotos{"100_heic", "gallery-benchmark-heic-100", 100, 0, QSize(4000, 3000), 3, 24, false, false,
                         Kind::Heic, 20};

// A gradient of its own per file with noise, so that JPEG has work to do.
void generate(const QString &path, const QSize &size, int index, int noiseLevel)
{
    QImage image(size, QImage::Format_RGB32);
    std::mt19937 random{uint(index)};
    const int hue = index * 37 % 360;
    const QColor base = QColor::fromHsv(hue, 160, 200);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(random() % uint(noiseLevel));
            line[x] = qRgb((base.red() + x * 55 / image.width() + noise) & 255,
                           (base.green() + y * 55 / image.height() + noise) & 255,
                           (base.blue() + noise) & 255);
        }
    }
    image.save(path, "JPEG", 90);
}

// QtConcurrent's map takes plain functions: the folder being made.
const Folder *making = nullptr;

// The camera's thumbnail of the stored pixels, as cameras write it.
bool addExifThumbnail(const QString &path, const QImage &image)
{
    QByteArray small;
    QBuffer buffer(&small);
    buffer.open(QIODevice::WriteOnly);
    image.scaled(160, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(&buffer, "JPEG", 80);
    try {
        auto file = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        file->readMetadata();
        Exiv2::ExifData &exif = file->exifData();
        exif["Exif.Image.Make"] = std::string("Benchmark Camera");
        exif["Exif.Image.Orientation"] = uint16_t(1);
        Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte *>(small.constData()),
                                                long(small.size()));
        file->writeMetadata();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void generateOne(const int &index)
{
    const bool hidden = index >= making->count;
    const QString name = hidden ? making->hiddenName(index - making->count) : making->fileName(index);
    const QString path = making->path() + QLatin1Char('/') + name;
    if (QFile::exists(path))
        return;
    if (making->kind == Kind::PlainJpeg) {
        generate(path, making->pictureSize, index, making->noise);
        return;
    }
    const QString part = path + QStringLiteral(".part.jpg");
    generate(part, making->pictureSize, index, making->noise);
    if (making->kind == Kind::CameraJpeg) {
        if (index % 8 != 7)
            addExifThumbnail(part, QImage(part));
        QFile::rename(part, path);
        return;
    }
    QProcess encoder;
    encoder.start(QStringLiteral("heif-enc"), {QStringLiteral("-q"), QStringLiteral("50"), QStringLiteral("-t"),
                                               QStringLiteral("320"), part, QStringLiteral("-o"), path});
    encoder.waitForFinished(600000);
    QFile::remove(part);
}

void ensureFolder(const Folder &folder)
{
    QDir().mkpath(folder.path());
    making = &folder;
    QList<int> indexes;
    const int made = folder.distinct > 0 ? folder.distinct : folder.count + folder.hiddenCount;
    for (int i = 0; i < made; ++i)
        indexes << i;
    QtConcurrent::blockingMap(indexes, generateOne);
    for (int i = made; i < folder.count; ++i) {
        if (!QFile::exists(folder.filePath(i)))
            ::link(QFile::encodeName(folder.filePath(i % made)).constData(), QFile::encodeName(folder.filePath(i)).constData());
    }
    if (folder.hiddenCount == 0)
        return;
    QFile list(folder.path() + QStringLiteral("/.hidden"));
    if (list.open(QIODevice::WriteOnly)) {
        for (int i = 0; i < folder.hiddenCount; ++i)
            list.write(folder.hiddenName(i).toUtf8() + '\n');
    }
}

// Seconds for vipsthumbnail to make the thumbnails of the folder's first
// files in one process; negative when it is missing or fails.
double vipsSeconds(const Folder &folder, int files)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (program.isEmpty())
        return -1;
    QTemporaryDir output;
    QStringList arguments{QStringLiteral("--size=434x434"),
                          QStringLiteral("--output=") + output.path() + QStringLiteral("/%s.jpg")};
    for (int i = 0; i < files; ++i)
        arguments << folder.filePath(i);
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    return clock.nsecsElapsed() / 1e9;
}

// Processor time of the calling thread, in milliseconds: on a loaded machine
// a wall time far above it is time spent waiting for a processor.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Peak resident memory since the last reset, in MiB.
double peakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return -1;
}

// Freed heap goes back to the system first, so that an earlier run's
// leftovers do not count.
void resetPeakMemory()
{
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Runs the event loop until the condition holds, checking every 5 ms.
void runUntil(const std::function<bool()> &condition, int timeoutMs = 600000)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    check.start(5);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// The longest gap between 1 ms timer ticks while the GUI thread has nothing
// to do: what the machine's other load alone costs the measured stall.
double idleStallMs()
{
    double longest = 0;
    QElapsedTimer sinceTick;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longest = qMax(longest, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    probe.start();
    runUntil([&] { return clock.elapsed() >= 2000; });
    return longest;
}

struct ScrollRun
{
    int steps = 0;
    double seconds = -1;
    // Per wheel step, the longest gap between 1 ms timer ticks until the
    // next step: how long the GUI thread could not have shown a frame.
    double longestGapMs = -1;
    double p95GapMs = -1;
    // From a line of cells scrolling into view to the first paint of the
    // grid with every thumbnail of it.
    double latestShownMs = -1;
    int lines = 0;
    int late = 0;    // shown later than 100 ms
    int unshown = 0; // scrolled out of view before shown
    int thumbnails = 0;
    // The same for each cell: from its line scrolling into view to the
    // first paint that shows it a picture. A cell that left unshown counts
    // with the time it was in view, and never as shown in time.
    int cells = 0;
    int cellsInTime = 0; // shown within 100 ms
    int cellsUnshown = 0;
    double p90CellMs = -1;
};

struct GridRun
{
    double listingMs = 0;
    double listingCpuMs = 0;
    double firstVisibleSeconds = -1;
    double idleSeconds = -1;
    double middleVisibleSeconds = -1;
    double longestStallMs = 0;
    double stallAfterListingMs = 0;
    double peakMiB = -1;
    int listed = 0;
    int visibleCells = 0;
    int thumbnails = 0;
    ScrollRun scroll;
};

// The rows of the cells on screen, found without a walk over every row
// (that walk would be a stall of its own): cells are laid out in row order.
QList<int> visibleRows(ListView *view)
{
    const QRect area = view->viewport()->rect();
    const QAbstractItemModel *model = view->model();
    const auto cell = [&](int row) { return view->visualRect(model->index(row, 0)); };
    int low = 0;
    int high = model->rowCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (cell(middle).bottom() < area.top())
            low = middle + 1;
        else
            high = middle;
    }
    QList<int> rows;
    for (int row = low; row < model->rowCount() && cell(row).top() <= area.bottom(); ++row) {
        if (cell(row).intersects(area))
            rows.append(row);
    }
    return rows;
}

QSet<QString> pathsOf(ListView *view, const QList<int> &rows)
{
    QSet<QString> paths;
    for (int row : rows)
        paths.insert(view->model()->index(row, 0).data(Qt::DisplayRole).toString());
    return paths;
}

bool allHaveThumbnails(ListView *view, const QList<int> &rows)
{
    return std::all_of(rows.cbegin(), rows.cend(), [view](int row) {
        return view->model()->index(row, 0).data(Qt::DecorationRole).isValid();
    });
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t at = size_t(std::ceil(fraction * double(values.size()))) - 1;
    return values.at(std::min(at, values.size() - 1));
}

// The lines of cells on screen by their top, each with its rows.
std::map<int, QList<int>> visibleLines(ListView *view)
{
    std::map<int, QList<int>> lines;
    for (int row : visibleRows(view))
        lines[view->visualRect(view->model()->index(row, 0)).top() + view->verticalScrollBar()->value()].append(row);
    return lines;
}

// Paints of the grid's viewport, seen before they happen: what the model
// holds then is what the paint shows.
class PaintWatch : public QObject
{
public:
    std::function<void()> beforePaint;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && beforePaint)
            beforePaint();
        return false;
    }
};

// From the top of the grid to its bottom by wheel steps of one notch sent to
// the viewport as the mouse gives them, 20 a second, then until the last
// lines shown are complete.
ScrollRun scrollDown(ListView *view, ImageManager &manager)
{
    ScrollRun run;
    QScrollBar *bar = view->verticalScrollBar();
    QWidget *viewport = view->viewport();

    struct Line
    {
        double appeared;
        QList<int> rows;
    };
    std::map<int, Line> waiting; // by the line's top in the content
    QSet<int> seen;
    std::map<int, double> waitingCells; // by row, when its line appeared
    std::vector<double> cellDelays;
    QElapsedTimer clock;
    const auto now = [&] { return clock.nsecsElapsed() / 1e6; };
    const auto settle = [&](int top, double shownAt) {
        const double delay = shownAt - waiting.at(top).appeared;
        run.latestShownMs = qMax(run.latestShownMs, delay);
        if (delay > 100)
            ++run.late;
        waiting.erase(top);
    };
    // New lines in view start waiting; those that left unshown count as late
    // as they were visible.
    const auto lookAtLines = [&] {
        const std::map<int, QList<int>> lines = visibleLines(view);
        QSet<int> inView;
        for (const auto &line : lines) {
            for (int row : line.second)
                inView.insert(row);
            if (!seen.contains(line.first)) {
                seen.insert(line.first);
                ++run.lines;
                waiting.emplace(line.first, Line{now(), line.second});
                for (int row : line.second) {
                    ++run.cells;
                    waitingCells.emplace(row, now());
                }
            }
        }
        for (auto it = waitingCells.begin(); it != waitingCells.end();) {
            if (inView.contains(it->first)) {
                ++it;
                continue;
            }
            ++run.cellsUnshown;
            cellDelays.push_back(now() - it->second);
            it = waitingCells.erase(it);
        }
        for (auto it = waiting.begin(); it != waiting.end();) {
            const int top = (it++)->first;
            if (lines.find(top) == lines.end()) {
                ++run.unshown;
                settle(top, now());
            }
        }
    };
    PaintWatch watch;
    watch.beforePaint = [&] {
        for (auto it = waiting.begin(); it != waiting.end();) {
            const auto line = it++;
            if (allHaveThumbnails(view, line->second.rows))
                settle(line->first, now());
        }
        for (auto it = waitingCells.begin(); it != waitingCells.end();) {
            if (!allHaveThumbnails(view, {it->first})) {
                ++it;
                continue;
            }
            const double delay = now() - it->second;
            cellDelays.push_back(delay);
            if (delay <= 100)
                ++run.cellsInTime;
            it = waitingCells.erase(it);
        }
    };
    viewport->installEventFilter(&watch);
    QObject::connect(&manager, &ImageManager::previewLoaded, &watch, [&] { ++run.thumbnails; });

    std::vector<double> gaps;
    double stepGap = 0;
    QElapsedTimer sinceTick;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        stepGap = qMax(stepGap, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    QTimer wheel;
    wheel.setTimerType(Qt::PreciseTimer);
    wheel.setInterval(1000 / wheelStepsPerSecond);
    bool bottom = false;
    QObject::connect(&wheel, &QTimer::timeout, [&] {
        if (run.steps > 0)
            gaps.push_back(stepGap);
        stepGap = 0;
        if (bar->value() >= bar->maximum()) {
            bottom = true;
            wheel.stop();
            return;
        }
        const QPoint at = viewport->rect().center();
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized);
        QApplication::sendEvent(viewport, &event);
        ++run.steps;
        lookAtLines();
    });

    clock.start();
    lookAtLines();
    sinceTick.start();
    probe.start();
    wheel.start();
    runUntil([&] { return bottom; });
    run.seconds = now() / 1e3;
    runUntil([&] { return waiting.empty() && waitingCells.empty(); }, 5000);
    probe.stop();
    viewport->removeEventFilter(&watch);
    run.unshown += int(waiting.size());
    run.cellsUnshown += int(waitingCells.size());
    for (const auto &cell : waitingCells)
        cellDelays.push_back(now() - cell.second);
    run.p90CellMs = percentile(cellDelays, 0.9);
    run.longestGapMs = gaps.empty() ? -1 : *std::max_element(gaps.cbegin(), gaps.cend());
    run.p95GapMs = percentile(gaps, 0.95);
    return run;
}

GridRun runGrid(const Folder &folder)
{
    resetPeakMemory();
    ImageManager manager;
    const QList<QThreadPool *> pools = manager.findChildren<QThreadPool *>();
    SelectImageWidget grid(&manager);
    grid.setCellSize(200);
    grid.resize(1920, 1080);
    grid.show();
    QElapsedTimer settle;
    settle.start();
    runUntil([&] { return settle.elapsed() >= 500; });

    GridRun run;
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    bool listed = false;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const double gap = sinceTick.nsecsElapsed() / 1e6;
        run.longestStallMs = qMax(run.longestStallMs, gap);
        if (listed)
            run.stallAfterListingMs = qMax(run.stallAfterListingMs, gap);
        listed = run.listingMs > 0;
        sinceTick.restart();
    });

    QSet<QString> visible;
    int visibleArrived = 0;
    QElapsedTimer sinceArrival;
    double lastArrival = 0;
    QObject::connect(&manager, &ImageManager::previewLoaded, [&](const QImage &, const QString &path) {
        ++run.thumbnails;
        lastArrival = clock.nsecsElapsed() / 1e9;
        sinceArrival.start();
        if (visible.contains(path) && ++visibleArrived == qMin(firstVisible, visible.size()))
            run.firstVisibleSeconds = lastArrival;
    });
    // The loader is idle once no task runs or waits and nothing arrived for
    // a while (results still on their way to the GUI thread).
    const auto idle = [&] {
        const bool working = std::any_of(pools.cbegin(), pools.cend(),
                                         [](QThreadPool *pool) { return pool->activeThreadCount() > 0; });
        return !working && sinceArrival.isValid() && sinceArrival.elapsed() > 200;
    };

    clock.start();
    sinceTick.start();
    probe.start();
    QElapsedTimer listing;
    listing.start();
    const double cpuBefore = threadCpuMs();
    grid.setDirectory(folder.path());
    run.listingCpuMs = threadCpuMs() - cpuBefore;
    run.listingMs = listing.nsecsElapsed() / 1e6;
    // The cells on screen once listed; the grid asked for them first.
    ListView *view = grid.listView();
    run.listed = view->model()->rowCount();
    visible = pathsOf(view, visibleRows(view));
    run.visibleCells = visible.size();
    runUntil(idle);
    run.idleSeconds = lastArrival;

    if (folder.jumpsToMiddle) {
        QScrollBar *bar = view->verticalScrollBar();
        QElapsedTimer jump;
        jump.start();
        bar->setValue(bar->maximum() / 2);
        const QList<int> middle = visibleRows(view);
        runUntil([&] { return allHaveThumbnails(view, middle); });
        run.middleVisibleSeconds = jump.nsecsElapsed() / 1e9;
        runUntil(idle);
    }
    probe.stop();
    run.peakMiB = peakMemoryMiB();
    if (folder.scrolls) {
        QScrollBar *bar = view->verticalScrollBar();
        bar->setValue(0);
        const QList<int> top = visibleRows(view);
        runUntil([&] { return allHaveThumbnails(view, top); });
        runUntil(idle);
        // The row until_idle counts the thumbnails before the scroll.
        const int thumbnails = run.thumbnails;
        run.scroll = scrollDown(view, manager);
        run.thumbnails = thumbnails;
    }
    return run;
}

// One grid run and the references per folder, made by the folder's first row.
struct FolderResults
{
    GridRun grid;
    double vipsSeconds = -1;
};

std::map<const Folder *, FolderResults> results;
double idleStall = -1;

const FolderResults &resultsOf(const Folder &folder, int vipsFiles)
{
    auto found = results.find(&folder);
    if (found != results.end())
        return found->second;
    ensureFolder(folder);
    if (idleStall < 0)
        idleStall = idleStallMs();
    FolderResults made;
    made.vipsSeconds = vipsSeconds(folder, vipsFiles);
    made.grid = runGrid(folder);
    return results.emplace(&folder, made).first->second;
}

void report(benchmark::State &state, double seconds)
{
    for (auto _ : state)
        state.SetIterationTime(qMax(seconds, 0.0));
    if (seconds < 0)
        state.SkipWithError("not measured");
}

using Row = std::function<void(benchmark::State &, const FolderResults &)>;

void addRow(const std::string &name, const Folder &folder, int vipsFiles, Row row)
{
    benchmark::RegisterBenchmark(name.c_str(), [&folder, vipsFiles, row](benchmark::State &state) {
        row(state, resultsOf(folder, vipsFiles));
    })->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

void addReference(const char *name, std::function<void(benchmark::State &)> row)
{
    benchmark::RegisterBenchmark(name, row)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

void ratioToVips(benchmark::State &state, double seconds, const FolderResults &r)
{
    if (r.vipsSeconds > 0 && seconds > 0)
        state.counters["x_vipsthumbnail"] = seconds / r.vipsSeconds;
}

void registerFolder(const Folder &folder, int vipsFiles)
{
    const auto add = [&](const char *name, Row row) {
        addRow(std::string("gallery/") + folder.row + "/" + name, folder, vipsFiles, row);
    };
    const auto listing = [](benchmark::State &state, const FolderResults &r) {
        report(state, r.grid.listingMs / 1e3);
        state.counters["files"] = r.grid.listed;
        state.counters["cpu_ms"] = r.grid.listingCpuMs;
    };
    // The reference covers the first 20 files or the whole folder; the row
    // of the same files carries the ratio.
    const bool wholeFolder = vipsFiles == folder.count;
    const auto firstTwenty = [wholeFolder](benchmark::State &state, const FolderResults &r) {
        report(state, r.grid.firstVisibleSeconds);
        if (!wholeFolder)
            ratioToVips(state, r.grid.firstVisibleSeconds, r);
        state.counters["visible"] = r.grid.visibleCells;
    };
    const auto untilIdle = [wholeFolder](benchmark::State &state, const FolderResults &r) {
        report(state, r.grid.idleSeconds);
        if (wholeFolder)
            ratioToVips(state, r.grid.idleSeconds, r);
        state.counters["thumbnails"] = r.grid.thumbnails;
    };
    const auto stall = [](benchmark::State &state, const FolderResults &r) {
        report(state, r.grid.longestStallMs / 1e3);
    };
    const auto stallAfterListing = [](benchmark::State &state, const FolderResults &r) {
        report(state, r.grid.stallAfterListingMs / 1e3);
    };
    const auto memory = [](benchmark::State &state, const FolderResults &r) {
        report(state, 0);
        state.counters["MB"] = r.grid.peakMiB;
    };
    const auto vips = [](benchmark::State &state, const FolderResults &r) { report(state, r.vipsSeconds); };

    add("listing", listing);
    add("first_20_visible", firstTwenty);
    add("until_idle", untilIdle);
    addRow(std::string("vipsthumbnail/") + folder.row + (wholeFolder ? "/all" : "/first_20"), folder, vipsFiles,
           vips);
    if (folder.jumpsToMiddle) {
        add("middle_visible", [](benchmark::State &state, const FolderResults &r) {
            report(state, r.grid.middleVisibleSeconds);
        });
    }
    if (folder.scrolls) {
        add("scroll_longest_gap", [](benchmark::State &state, const FolderResults &r) {
            report(state, r.grid.scroll.longestGapMs / 1e3);
            state.counters["steps"] = r.grid.scroll.steps;
            state.counters["seconds"] = r.grid.scroll.seconds;
        });
        add("scroll_p95_gap", [](benchmark::State &state, const FolderResults &r) {
            report(state, r.grid.scroll.p95GapMs / 1e3);
        });
        add("scroll_line_shown", [](benchmark::State &state, const FolderResults &r) {
            report(state, r.grid.scroll.latestShownMs / 1e3);
            state.counters["lines"] = r.grid.scroll.lines;
            state.counters["late"] = r.grid.scroll.late;
            state.counters["unshown"] = r.grid.scroll.unshown;
            state.counters["thumbnails"] = r.grid.scroll.thumbnails;
        });
        add("scroll_cell_shown_p90", [](benchmark::State &state, const FolderResults &r) {
            const ScrollRun &scroll = r.grid.scroll;
            report(state, scroll.p90CellMs / 1e3);
            state.counters["cells"] = scroll.cells;
            state.counters["in_100ms_pct"] = scroll.cells ? 100.0 * scroll.cellsInTime / scroll.cells : 0;
            state.counters["unshown"] = scroll.cellsUnshown;
        });
    }
    add("longest_stall", stall);
    add("stall_after_listing", stallAfterListing);
    add("peak_memory", memory);
}

} // namespace

int main(int argc, char **argv)
{
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The editor has asked Qt for its picture formats long before the gallery
    // opens; the first question loads the plug-ins' metadata.
    Application::imageNameFilters();

    registerFolder(photos, photos.count);
    registerFolder(smallFiles, firstVisible);
    registerFolder(cameraPhotos, firstVisible);
    registerFolder(phonePhotos, phonePhotos.count);
    addReference("idle_stall", [](benchmark::State &state) {
        if (idleStall < 0)
            idleStall = idleStallMs();
        report(state, idleStall / 1e3);
    });
    std::printf("Folders: %s (%d JPEGs of %d x %d), %s (%d JPEGs of %d x %d, %d more hidden), %s (%d camera JPEGs "
                "of %d x %d, hard links of %d), %s (%d HEICs of %d x %d, hard links of %d); loader threads: %d\n",
                qPrintable(photos.path()), photos.count, photos.pictureSize.width(), photos.pictureSize.height(),
                qPrintable(smallFiles.path()), smallFiles.count, smallFiles.pictureSize.width(),
                smallFiles.pictureSize.height(), smallFiles.hiddenCount, qPrintable(cameraPhotos.path()),
                cameraPhotos.count, cameraPhotos.pictureSize.width(), cameraPhotos.pictureSize.height(),
                cameraPhotos.distinct, qPrintable(phonePhotos.path()), phonePhotos.count,
                phonePhotos.pictureSize.width(), phonePhotos.pictureSize.height(), phonePhotos.distinct,
                QThread::idealThreadCount());
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
