// The gallery's thumbnails of a folder of 100 generated 12-megapixel JPEGs,
// through the real folder grid and loader: wall time until the first 20
// visible cells and until every cell has its thumbnail, the longest stall of
// the GUI thread meanwhile, and the peak memory. vipsthumbnail's time on the
// same folder, in the same run, is the reference when it is installed.
//
// Usage: gallery-thumbnail-benchmark [folder]   (default: a folder under the
// system's temporary folder, generated on the first run and kept)
#include "app/application.h"
#include "pages/gallery/grid/listview.h"
#include "pages/gallery/grid/selectimagewidget.h"
#include "pages/gallery/loader/imagemanager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QtConcurrent>

#include <cstdio>
#include <random>

namespace {

constexpr int fileCount = 100;
constexpr int firstVisible = 20;
const QSize pictureSize(4000, 3000);

QString fileName(int index)
{
    return QStringLiteral("photo_%1.jpg").arg(index, 3, 10, QLatin1Char('0'));
}

// A gradient of its own per file with noise, so that JPEG has work to do.
void generate(const QString &path, int index)
{
    QImage image(pictureSize, QImage::Format_RGB32);
    std::mt19937 random{uint(index)};
    const int hue = index * 37 % 360;
    const QColor base = QColor::fromHsv(hue, 160, 200);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(random() % 24);
            line[x] = qRgb((base.red() + x * 55 / image.width() + noise) & 255,
                           (base.green() + y * 55 / image.height() + noise) & 255,
                           (base.blue() + noise) & 255);
        }
    }
    image.save(path, "JPEG", 90);
}

QString folderPath;

void generateOne(const int &index)
{
    const QString path = folderPath + QLatin1Char('/') + fileName(index);
    if (!QFile::exists(path))
        generate(path, index);
}

void ensureFolder(const QString &folder)
{
    QDir().mkpath(folder);
    folderPath = folder;
    QList<int> indexes;
    for (int i = 0; i < fileCount; ++i)
        indexes << i;
    QtConcurrent::blockingMap(indexes, generateOne);
}

// Seconds, or a negative value when vipsthumbnail is missing or fails.
double vipsSeconds(const QString &folder)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (program.isEmpty())
        return -1;
    QTemporaryDir output;
    QStringList arguments{QStringLiteral("--size=434x434"),
                          QStringLiteral("--output=") + output.path() + QStringLiteral("/%s.jpg")};
    for (int i = 0; i < fileCount; ++i)
        arguments << folder + QLatin1Char('/') + fileName(i);
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    return clock.nsecsElapsed() / 1e9;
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

void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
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
    QEventLoop loop;
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    sinceTick.start();
    probe.start();
    loop.exec();
    return longest;
}

struct GridRun
{
    double firstVisibleSeconds = -1;
    double allSeconds = -1;
    double longestStallMs = 0;
    double longestStallAfterListingMs = 0;
    double listingMs = 0;
    int visibleCells = 0;
};

GridRun runGrid(const QString &folder)
{
    ImageManager manager;
    SelectImageWidget grid(&manager);
    grid.setCellSize(200);
    grid.resize(1920, 1080);
    grid.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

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
            run.longestStallAfterListingMs = qMax(run.longestStallAfterListingMs, gap);
        listed = run.listingMs > 0;
        sinceTick.restart();
    });

    QSet<QString> visible;
    int visibleArrived = 0;
    int arrived = 0;
    QEventLoop loop;
    QObject::connect(&manager, &ImageManager::previewLoaded, &loop, [&](const QImage &, const QString &path) {
        ++arrived;
        if (visible.contains(path) && ++visibleArrived == qMin(firstVisible, visible.size()))
            run.firstVisibleSeconds = clock.nsecsElapsed() / 1e9;
        if (arrived == fileCount) {
            run.allSeconds = clock.nsecsElapsed() / 1e9;
            // Let the last repaint happen inside the measured loop.
            QTimer::singleShot(50, &loop, &QEventLoop::quit);
        }
    });

    clock.start();
    sinceTick.start();
    probe.start();
    QElapsedTimer listing;
    listing.start();
    grid.setDirectory(folder);
    run.listingMs = listing.nsecsElapsed() / 1e6;
    // The cells on screen once listed; the grid asked for them first.
    ListView *view = grid.listView();
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex index = view->model()->index(row, 0);
        if (view->visualRect(index).intersects(view->viewport()->rect()))
            visible.insert(index.data(Qt::DisplayRole).toString());
    }
    run.visibleCells = visible.size();
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    Application app(argc, argv);
    // The editor has asked Qt for its picture formats long before the gallery
    // opens; the first question loads the plug-ins' metadata.
    Application::imageNameFilters();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QDir::tempPath() + QStringLiteral("/gallery-benchmark-12mp");
    QTextStream out(stdout);
    out << "Folder: " << folder << " (" << fileCount << " JPEGs of " << pictureSize.width() << " x "
        << pictureSize.height() << ")\n";
    out.flush();
    ensureFolder(folder);

    const double vips = vipsSeconds(folder);
    const double idle = idleStallMs();
    resetPeakMemory();
    const GridRun run = runGrid(folder);
    const double peak = peakMemoryMiB();

    out << QStringLiteral("Loader threads:                %1\n").arg(QThread::idealThreadCount());
    out << QStringLiteral("Visible cells:                 %1\n").arg(run.visibleCells);
    out << QStringLiteral("First %1 visible thumbnails:   %2 s\n").arg(firstVisible).arg(run.firstVisibleSeconds, 0, 'f', 3);
    out << QStringLiteral("All %1 thumbnails:            %2 s\n").arg(fileCount).arg(run.allSeconds, 0, 'f', 3);
    out << QStringLiteral("Listing the folder:            %1 ms\n").arg(run.listingMs, 0, 'f', 1);
    out << QStringLiteral("Longest GUI-thread stall:      %1 ms, after the listing %2 ms (idle, same machine: %3 ms)\n")
               .arg(run.longestStallMs, 0, 'f', 1)
               .arg(run.longestStallAfterListingMs, 0, 'f', 1)
               .arg(idle, 0, 'f', 1);
    out << QStringLiteral("Peak memory:                   %1 MiB\n").arg(peak, 0, 'f', 0);
    if (vips >= 0) {
        out << QStringLiteral("vipsthumbnail, same folder:    %1 s\n").arg(vips, 0, 'f', 3);
        out << QStringLiteral("All thumbnails / vipsthumbnail: %1\n").arg(run.allSeconds / vips, 0, 'f', 2);
    } else {
        out << "vipsthumbnail:                 not installed\n";
    }
    return run.allSeconds < 0 ? 1 : 0;
}
